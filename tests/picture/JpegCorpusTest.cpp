/*
 * Runs LoadJpegFile over each file named in kCorpus and checks the outcome its Verdict sets, using
 * DecodeJpegReference on the same bytes as the expected picture. A ScriptedShell made before each
 * load records what is shown to the user, so a branch can require silence or exactly one message.
 * Each case is skipped when the corpora folder is absent. A second test keeps the table and the
 * folder's .jpg files equal, so a file added to the folder without a verdict fails.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "picture/JpegFile.h"
#include "support/JpegBytes.h"
#include "support/ScriptedShell.h"
#include "support/TestFiles.h"
#include "support/TestPictures.h"

// Every file of the shared JPEG corpus, read with LoadJpegFile: colour files
// come out as libjpeg decodes them, greyscale and four-component files as
// 24-bit pictures; files libjpeg refuses or warns about (damaged, cut short)
// are refused with one message naming the file and libjpeg's reason.

namespace {

enum class Verdict {
    Decoded,         // as libjpeg decodes it
    Grey,            // each pixel's three bytes are libjpeg's grey sample
    FourComponents,  // CMYK or YCCK, as a 24-bit picture of its size
    Refused,         // "can't read " + path, with libjpeg's reason
};

// Width and height are checked only for decoded and grey files; the other entries hold zero.
struct CorpusFile {
    const char* name;
    Verdict outcome;
    int width;  // of a decoded file
    int height;
};

// Lets gtest print a failing case as its file name alone.
void PrintTo(const CorpusFile& file, std::ostream* os) {
    *os << file.name;
}

// One-letter names keep the table's rows short.
constexpr Verdict D = Verdict::Decoded;
constexpr Verdict G = Verdict::Grey;
constexpr Verdict C = Verdict::FourComponents;
constexpr Verdict F = Verdict::Refused;

const CorpusFile kCorpus[] = {
    // valid
    {"jd-jpg-cmyk-1.jpg", C, 0, 0},
    {"jd-jpg-cmyk-2.jpg", C, 0, 0},
    {"jd-jpg-progressive.jpg", D, 32, 32},
    {"jd-jpg-size-17x17.jpg", D, 17, 17},
    {"jd-non-interleaved-mcu.jpg", D, 64, 16},
    {"jd-restarts.jpg", D, 33, 33},
    {"ljt-testimgari.jpg", D, 227, 149},
    {"ljt-testorig.jpg", D, 227, 149},
    {"pillow-hopper.jpg", D, 128, 128},
    {"pillow-hopper_16bit_qtables.jpg", D, 128, 128},
    {"pillow-hopper_gray.jpg", G, 128, 128},
    {"pillow-iptc.jpg", D, 640, 480},
    {"pillow-pil_sample_cmyk.jpg", C, 0, 0},
    // decoded by libjpeg with a warning: damaged, so refused
    {"derived-testorig_trunc_3000.jpg", F, 0, 0},
    {"jd-extraneous-data.jpg", F, 0, 0},
    {"pillow-truncated_jpeg.jpg", F, 0, 0},
    // 12-bit samples, beyond an 8-bit caller
    {"ljt-monkey12.jpg", F, 0, 0},
    // malformed
    {"derived-empty.jpg", F, 0, 0},
    {"derived-testorig_sof_only.jpg", F, 0, 0},
    {"derived-testorig_trunc_200.jpg", F, 0, 0},
    {"jd-derive-huffman-codes-overflow.jpg", F, 0, 0},
    {"jd-imagetestsuite-754664a1.jpg", F, 0, 0},
    {"jd-invalid-dimensions.jpg", F, 0, 0},
    {"jd-jpg-size-6x6-is-png.jpg", F, 0, 0},
    {"jd-max_size.jpg", F, 0, 0},
    {"jd-missing-sof.jpg", F, 0, 0},
    {"jd-missing-sos.jpg", F, 0, 0},
    {"jd-null_height.jpg", F, 0, 0},
};

std::filesystem::path CorpusDir() {
    return CorporaDir() / "jpeg";
}

class JpegCorpus : public testing::TestWithParam<CorpusFile> {};

}  // namespace

TEST_P(JpegCorpus, ReadsOrRefusesTheFile) {
    SKIP_WITHOUT_CORPORA();
    const CorpusFile& file = GetParam();
    const std::string path = (CorpusDir() / file.name).string();
    ScriptedShell shell;
    HDIB dib;
    CSize size;
    const int result = LoadJpegFile(path, dib, size);
    const std::optional<JpegPicture> reference = DecodeJpegReference(ReadFileBytes(path));
    switch (file.outcome) {
        case Verdict::Decoded: {
            ASSERT_EQ(result, 1);
            EXPECT_TRUE(shell.Texts().empty());
            EXPECT_EQ(size, (CSize{file.width, file.height}));
            ASSERT_TRUE(reference);
            ASSERT_EQ(reference->components, 3);
            ASSERT_EQ(DibDescribe(dib.Lock()).size, size);
            for (int y = 0; y < size.cy; ++y) {
                for (int x = 0; x < size.cx; ++x) {
                    // Stored rows run bottom-up, so top row y sits in stored row cy − 1 − y.
                    // Stored bytes are blue, green, red, while libjpeg's samples are red, green,
                    // blue.
                    const auto bgr = StoredPixel(dib, x, size.cy - 1 - y);
                    const std::uint8_t* rgb = &reference->samples[static_cast<std::size_t>((y * size.cx + x) * 3)];
                    ASSERT_TRUE(bgr[0] == rgb[2] && bgr[1] == rgb[1] && bgr[2] == rgb[0]) << "pixel " << x << ", " << y;
                }
            }
            break;
        }
        case Verdict::Grey: {
            ASSERT_EQ(result, 1);
            EXPECT_EQ(size, (CSize{file.width, file.height}));
            ASSERT_TRUE(reference);
            ASSERT_EQ(reference->components, 1);
            for (int y = 0; y < size.cy; ++y) {
                for (int x = 0; x < size.cx; ++x) {
                    // A grey reference holds one sample per pixel, so its index has no factor of
                    // three.
                    const std::uint8_t grey = reference->samples[static_cast<std::size_t>(y * size.cx + x)];
                    ASSERT_EQ(StoredPixel(dib, x, size.cy - 1 - y), (std::array<std::uint8_t, 3>{grey, grey, grey}))
                        << "pixel " << x << ", " << y;
                }
            }
            break;
        }
        // Only the size and the 24-bit depth are checked here, not the colours.
        case Verdict::FourComponents:
            ASSERT_EQ(result, 1);
            ASSERT_TRUE(reference);
            EXPECT_EQ(reference->components, 4);
            EXPECT_EQ(size, (CSize{reference->width, reference->height}));
            EXPECT_EQ(DibDescribe(dib.Lock()).bitCount, 24);
            EXPECT_TRUE(shell.Texts().empty());
            break;
        case Verdict::Refused:
            // Exactly one message is expected: its text names the path and its reason is not
            // empty.
            EXPECT_EQ(result, 0);
            ASSERT_EQ(shell.Messages().size(), 1u);
            EXPECT_EQ(shell.Messages()[0].text, "can't read " + path);
            EXPECT_FALSE(shell.Messages()[0].reason.empty());
            break;
    }
}

// Builds each case name from its file name, replacing every character that is not a letter or
// digit with '_', as gtest requires; for example, jd-restarts.jpg becomes jd_restarts_jpg.
INSTANTIATE_TEST_SUITE_P(Files, JpegCorpus, testing::ValuesIn(kCorpus), [](const auto& info) {
    std::string name = info.param.name;
    // isalnum is given the byte as unsigned char, since a negative char value is undefined for it.
    std::replace_if(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) == 0; }, '_');
    return name;
});

// Compares sets, so the order of the table and of the directory does not matter, and a name
// missing on either side fails. Only names ending in .jpg count.
TEST(JpegCorpusTable, ListsEveryFileOfTheCorpus) {
    SKIP_WITHOUT_CORPORA();
    std::set<std::string> listed;
    for (const CorpusFile& file : kCorpus) {
        listed.insert(file.name);
    }
    std::set<std::string> present;
    for (const auto& entry : std::filesystem::directory_iterator(CorpusDir())) {
        if (entry.path().extension() == ".jpg") {
            present.insert(entry.path().filename().string());
        }
    }
    EXPECT_EQ(listed, present);
}
