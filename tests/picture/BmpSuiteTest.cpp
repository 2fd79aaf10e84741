/*
 * Checks LoadBmpFile against every file of the BMP Suite corpus, one parameterised case per row of
 * kSuite. Each case loads the file while a ScriptedShell records the messages shown. A refused
 * file must give 0, exactly one message and no DIB. A decoded file must come out as a bottom-up
 * 24-bit DIB with no colour table whose size matches the reported size; when a reference PNG is
 * named, every pixel is also compared with it. A second test checks that kSuite names exactly the
 * files present in the three folders.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "picture/BmpFile.h"
#include "support/PngReference.h"
#include "support/ScriptedShell.h"
#include "support/TestFiles.h"
#include "support/TestPictures.h"

// Every file of the BMP Suite (bmpsuite/good, questionable, bad), read with
// LoadBmpFile: decoded to the pixels of its reference rendering where one
// applies, or refused with "Failed to read 2: " + path.

namespace {

// The result LoadBmpFile is expected to give for a file.
enum class Verdict { Decoded, Refused };

// One row of the table: folder and name locate the file under SuiteDir().
struct SuiteFile {
    const char* folder;
    const char* name;
    Verdict outcome;
    // The reference-png rendering with the same pixels, or null when there is none.
    const char* reference;
    // How far a channel may be from the reference: the renderings of the 8-bit
    // files round some colours differently from the files' own colour tables
    // (43 in the table, 42 in the rendering), and 11-bit channels round to 8 bits.
    int tolerance;
    // Passed to SCOPED_TRACE, so any failure also shows why the file is expected to behave as it
    // does; empty when nothing is special.
    const char* why;
};

// Found by googletest through argument lookup, so failure messages name a parameter as folder/name
// instead of dumping its bytes.
void PrintTo(const SuiteFile& file, std::ostream* os) {
    *os << file.folder << "/" << file.name;
}

// Short aliases that keep each table row on one line.
constexpr Verdict D = Verdict::Decoded;
constexpr Verdict R = Verdict::Refused;

// Must name each file of good, questionable and bad exactly once, which ListsEveryFileOfTheSuite
// enforces. Several files share a reference (pal1wb.bmp and pal1.bmp both use pal1.png). Decoded
// rows with a null reference get only the format checks.
const SuiteFile kSuite[] = {
    {"good", "pal1.bmp", D, "pal1.png", 0, ""},
    {"good", "pal1bg.bmp", D, "pal1bg.png", 0, ""},
    {"good", "pal1wb.bmp", D, "pal1.png", 0, "white-black table, same picture"},
    {"good", "pal4.bmp", D, "pal4.png", 0, ""},
    {"good", "pal4rle.bmp", R, nullptr, 0, "run-length compression"},
    {"good", "pal8-0.bmp", D, "pal8.png", 1, "colours used 0"},
    {"good", "pal8.bmp", D, "pal8.png", 1, ""},
    {"good", "pal8nonsquare.bmp", D, "pal8nonsquare-e.png", 1, ""},
    {"good", "pal8os2.bmp", D, "pal8.png", 1, "core header"},
    {"good", "pal8rle.bmp", R, nullptr, 0, "run-length compression"},
    {"good", "pal8topdown.bmp", D, "pal8.png", 1, "top-down"},
    {"good", "pal8v4.bmp", D, "pal8.png", 1, "108-byte header"},
    {"good", "pal8v5.bmp", D, "pal8.png", 1, "124-byte header"},
    {"good", "pal8w124.bmp", D, "pal8w124.png", 1, ""},
    {"good", "pal8w125.bmp", D, "pal8w125.png", 1, ""},
    {"good", "pal8w126.bmp", D, "pal8w126.png", 1, ""},
    {"good", "rgb16-565.bmp", D, "rgb16-565.png", 0, "bit fields 5-6-5"},
    {"good", "rgb16-565pal.bmp", D, "rgb16-565.png", 0, "bit fields 5-6-5 and a colour table"},
    {"good", "rgb16.bmp", D, "rgb16.png", 0, "5-5-5"},
    {"good", "rgb24.bmp", D, "rgb24.png", 0, ""},
    {"good", "rgb24pal.bmp", D, "rgb24.png", 0, "24 bits with a colour table"},
    {"good", "rgb32.bmp", D, "rgb24.png", 0, ""},
    {"good", "rgb32bf.bmp", D, "rgb24.png", 0, "bit fields"},

    {"questionable", "pal1p1.bmp", D, nullptr, 0, "one-entry table, every index 0"},
    {"questionable", "pal2.bmp", R, nullptr, 0, "2 bits per pixel"},
    {"questionable", "pal4rletrns.bmp", R, nullptr, 0, "run-length compression"},
    {"questionable", "pal8offs.bmp", D, "pal8.png", 1, "rows at a later offset"},
    {"questionable", "pal8os2sp.bmp", D, "pal8.png", 1, "core header with a short table"},
    {"questionable", "pal8os2v2-16.bmp", R, nullptr, 0, "16-byte OS/2 header"},
    {"questionable", "pal8os2v2.bmp", R, nullptr, 0, "64-byte OS/2 header"},
    {"questionable", "pal8oversizepal.bmp", R, nullptr, 0, "300 colours for 8 bits"},
    {"questionable", "pal8rletrns.bmp", R, nullptr, 0, "run-length compression"},
    {"questionable", "rgb16-231.bmp", D, nullptr, 0, "bit fields 2-3-1"},
    {"questionable", "rgb24jpeg.bmp", R, nullptr, 0, "embedded JPEG"},
    {"questionable", "rgb24largepal.bmp", D, "rgb24.png", 0, "24 bits with a 300-entry table"},
    {"questionable", "rgb24lprof.bmp", D, "rgb24.png", 0, "124-byte header with a linked profile"},
    {"questionable", "rgb24png.bmp", R, nullptr, 0, "embedded PNG"},
    {"questionable", "rgb24prof.bmp", D, "rgb24.png", 0, "124-byte header with an embedded profile"},
    {"questionable", "rgb32-111110.bmp", D, "rgb24.png", 1, "bit fields 11-11-10"},
    {"questionable", "rgb32bf-xbgr.bmp", D, "rgb24.png", 0, "bit fields, 124-byte header"},
    {"questionable", "rgb32fakealpha.bmp", D, "rgb24.png", 0, "the fourth byte is ignored"},
    {"questionable", "rgb32h52.bmp", D, "rgb24.png", 0, "52-byte header"},
    {"questionable", "rgba16-4444.bmp", D, nullptr, 0, "bit fields 4-4-4, alpha ignored"},
    {"questionable", "rgba32.bmp", D, nullptr, 0, "alpha ignored; the rendering blends with the background"},
    {"questionable", "rgba32abf.bmp", R, nullptr, 0, "alpha bit fields (compression 6)"},
    {"questionable", "rgba32h56.bmp", D, nullptr, 0, "alpha ignored; the rendering blends with the background"},

    {"bad", "badbitcount.bmp", R, nullptr, 0, "30000 bits per pixel"},
    {"bad", "badbitssize.bmp", R, nullptr, 0, "image-size field beyond the file"},
    {"bad", "baddens1.bmp", D, "pal1.png", 0, "odd resolutions, which nothing uses; the pixels are sound"},
    {"bad", "baddens2.bmp", D, "pal1.png", 0, "odd resolutions, which nothing uses; the pixels are sound"},
    {"bad", "badfilesize.bmp", D, "pal1.png", 0, "a wrong file-size field, which is not read"},
    {"bad", "badheadersize.bmp", R, nullptr, 0, "66-byte header"},
    {"bad", "badpalettesize.bmp", R, nullptr, 0, "colours used beyond 256"},
    {"bad", "badplanes.bmp", R, nullptr, 0, "planes 30000"},
    {"bad", "badrle.bmp", R, nullptr, 0, "run-length compression"},
    {"bad", "badwidth.bmp", R, nullptr, 0, "negative width"},
    {"bad", "pal8badindex.bmp", R, nullptr, 0, "colour indices beyond the table"},
    {"bad", "reallybig.bmp", R, nullptr, 0, "3000000 x 2000000 declared"},
    {"bad", "rletopdown.bmp", R, nullptr, 0, "run-length compression"},
    {"bad", "shortfile.bmp", R, nullptr, 0, "pixel rows cut short"},
};

std::filesystem::path SuiteDir() {
    return CorporaDir() / "bmpsuite";
}

class BmpSuite : public testing::TestWithParam<SuiteFile> {};

}  // namespace

TEST_P(BmpSuite, ReadsOrRefusesTheFile) {
    SKIP_WITHOUT_CORPORA();
    const SuiteFile& file = GetParam();
    SCOPED_TRACE(file.why);
    const std::string path = (SuiteDir() / file.folder / file.name).string();
    // Captures the texts LoadBmpFile shows, so a refusal can be checked for its exact message and
    // a success for having none.
    ScriptedShell shell;
    HDIB dib;
    // Starts at -1, -1 so the size check below fails unless LoadBmpFile writes a size.
    CSize size{-1, -1};
    const int result = LoadBmpFile(path, dib, size);
    if (file.outcome == Verdict::Refused) {
        // A refusal must leave nothing behind: result 0, the single message and a null DIB.
        EXPECT_EQ(result, 0);
        EXPECT_EQ(shell.Texts(), std::vector<std::string>{"Failed to read 2: " + path});
        EXPECT_TRUE(dib.IsNull());
        return;
    }
    // ASSERT rather than EXPECT, because the steps below lock and read the DIB.
    ASSERT_EQ(result, 1);
    EXPECT_TRUE(shell.Texts().empty());
    const DibFacts facts = DibDescribe(dib.Lock());
    EXPECT_EQ(facts.size, size);
    // Whatever the source depth (1, 4, 8, 16 or 32 bits), the result is always 24 bits with no
    // table.
    EXPECT_EQ(facts.bitCount, 24);
    EXPECT_EQ(facts.colorTableBytes, 0);
    // Positive even for pal8topdown.bmp: the pixel loop below reads rows bottom-up for every file.
    EXPECT_GT(size.cy, 0);
    // Guarantees that StoredPixel reads for any x, y inside size stay within the block.
    ASSERT_GE(dib.Size(), DibBlockSize24(size.cx, size.cy));
    if (file.reference == nullptr) {
        return;
    }
    const std::optional<RgbImage> png = ReadPngRgb((SuiteDir() / "reference-png" / file.reference).string());
    ASSERT_TRUE(png);
    // Checked before the loop, which indexes both images with the PNG's width and height.
    ASSERT_EQ(size, (CSize{png->width, png->height}));
    int wrong = 0;
    for (int y = 0; y < png->height; ++y) {
        for (int x = 0; x < png->width; ++x) {
            // DIB rows are stored bottom-up, so PNG row y is stored row height - 1 - y; with
            // height 64, row 0 is stored row 63.
            const auto bgr = StoredPixel(dib, x, png->height - 1 - y);
            const std::uint8_t* rgb = &png->rgb[static_cast<std::size_t>((y * png->width + x) * 3)];
            // The DIB holds blue, green, red and the PNG red, green, blue, hence bgr[0] against
            // rgb[2]. With tolerance 1, a table value of 43 against a rendered 42 passes; with
            // tolerance 0 it fails.
            const bool close = std::abs(bgr[0] - rgb[2]) <= file.tolerance && std::abs(bgr[1] - rgb[1]) <= file.tolerance &&
                               std::abs(bgr[2] - rgb[0]) <= file.tolerance;
            if (!close) {
                // Reports only the first mismatch so a wholly wrong picture gives one message,
                // while wrong still counts every pixel.
                if (wrong++ == 0) {
                    ADD_FAILURE() << "first wrong pixel (" << x << ", " << y << "): blue, green, red " << int{bgr[0]}
                                  << ", " << int{bgr[1]} << ", " << int{bgr[2]} << " instead of " << int{rgb[2]} << ", "
                                  << int{rgb[1]} << ", " << int{rgb[0]};
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_':
// good/pal8-0.bmp gives good_pal8_0_bmp.
INSTANTIATE_TEST_SUITE_P(Files, BmpSuite, testing::ValuesIn(kSuite), [](const auto& info) {
    std::string name = std::string(info.param.folder) + "_" + info.param.name;
    // The cast keeps std::isalnum defined for chars with the high bit set.
    std::replace_if(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) == 0; }, '_');
    return name;
});

// Comparing whole sets fails both on a file missing from kSuite and on a row whose file is absent.
TEST(BmpSuiteTable, ListsEveryFileOfTheSuite) {
    SKIP_WITHOUT_CORPORA();
    std::set<std::string> listed;
    for (const SuiteFile& file : kSuite) {
        listed.insert(std::string(file.folder) + "/" + file.name);
    }
    std::set<std::string> present;
    for (const char* folder : {"good", "questionable", "bad"}) {
        // Not recursive: only direct entries count, and any subfolder would appear as an entry
        // too.
        for (const auto& entry : std::filesystem::directory_iterator(SuiteDir() / folder)) {
            present.insert(std::string(folder) + "/" + entry.path().filename().string());
        }
    }
    EXPECT_EQ(listed, present);
}
