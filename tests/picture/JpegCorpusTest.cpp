#include <gtest/gtest.h>

#include <algorithm>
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
// (also those libjpeg decodes with a warning) come out as libjpeg decodes them;
// greyscale and four-component files are refused with the two messages; the
// rest is refused without a message box (libjpeg's text goes to standard error).

namespace {

enum class Outcome {
    Decoded,
    NotThreeComponents,  // "MakeBitmapColors0: Components need to be 3", "No mem allocated"
    Failed,              // a fatal libjpeg error: result 0, no message box
};

struct CorpusFile {
    const char* name;
    Outcome outcome;
    int width;  // of a decoded file
    int height;
};

void PrintTo(const CorpusFile& file, std::ostream* os) {
    *os << file.name;
}

constexpr Outcome D = Outcome::Decoded;
constexpr Outcome N = Outcome::NotThreeComponents;
constexpr Outcome F = Outcome::Failed;

const CorpusFile kCorpus[] = {
    // valid
    {"jd-jpg-cmyk-1.jpg", N, 0, 0},
    {"jd-jpg-cmyk-2.jpg", N, 0, 0},
    {"jd-jpg-progressive.jpg", D, 32, 32},
    {"jd-jpg-size-17x17.jpg", D, 17, 17},
    {"jd-non-interleaved-mcu.jpg", D, 64, 16},
    {"jd-restarts.jpg", D, 33, 33},
    {"ljt-testimgari.jpg", D, 227, 149},
    {"ljt-testorig.jpg", D, 227, 149},
    {"pillow-hopper.jpg", D, 128, 128},
    {"pillow-hopper_16bit_qtables.jpg", D, 128, 128},
    {"pillow-hopper_gray.jpg", N, 0, 0},
    {"pillow-iptc.jpg", D, 640, 480},
    {"pillow-pil_sample_cmyk.jpg", N, 0, 0},
    // decoded by libjpeg with a warning
    {"derived-testorig_trunc_3000.jpg", D, 227, 149},
    {"jd-extraneous-data.jpg", D, 16, 16},
    {"pillow-truncated_jpeg.jpg", D, 100, 100},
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
    switch (file.outcome) {
        case Outcome::Decoded: {
            ASSERT_EQ(result, 1);
            EXPECT_TRUE(shell.Texts().empty());
            EXPECT_EQ(size, (CSize{file.width, file.height}));
            const std::optional<JpegPicture> reference = DecodeJpegReference(ReadFileBytes(path));
            ASSERT_TRUE(reference);
            ASSERT_EQ(reference->components, 3);
            ASSERT_EQ(DibDescribe(dib.Lock()).size, size);
            for (int y = 0; y < size.cy; ++y) {
                for (int x = 0; x < size.cx; ++x) {
                    const auto bgr = StoredPixel(dib, x, size.cy - 1 - y);
                    const std::uint8_t* rgb = &reference->samples[static_cast<std::size_t>((y * size.cx + x) * 3)];
                    ASSERT_TRUE(bgr[0] == rgb[2] && bgr[1] == rgb[1] && bgr[2] == rgb[0]) << "pixel " << x << ", " << y;
                }
            }
            break;
        }
        case Outcome::NotThreeComponents:
            EXPECT_EQ(result, 0);
            EXPECT_EQ(shell.Texts(),
                      (std::vector<std::string>{"MakeBitmapColors0: Components need to be 3", "No mem allocated"}));
            EXPECT_TRUE(dib.IsNull());
            break;
        case Outcome::Failed:
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(shell.Texts().empty());
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, JpegCorpus, testing::ValuesIn(kCorpus), [](const auto& info) {
    std::string name = info.param.name;
    std::replace_if(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) == 0; }, '_');
    return name;
});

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
