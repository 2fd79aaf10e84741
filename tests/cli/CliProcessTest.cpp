// ondulix-cli run as a process on pictures the tests write.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "fourier/FourierTransform.h"
#include "picture/BmpFile.h"
#include "picture/JpegFile.h"
#include "support/JpegBytes.h"
#include "support/PngReference.h"
#include "support/ScriptedShell.h"
#include "support/TestPictures.h"

namespace fs = std::filesystem;

namespace {

// status is the exit code of the shell command, or -1 when the command did not exit normally, for
// example when a signal killed it. out and err hold the captured standard output and standard
// error.
struct RunResult {
    int status;
    std::string out;
    std::string err;
};

// Reads the whole file as bytes. A file that cannot be opened yields an empty string, because
// nothing is inserted from an unopened buffer.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Splits at newlines. A final newline adds no empty element, so "a\n" gives {"a"}.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Each test works in a fresh folder under the system temp directory, named after the process id
// and the test name. Concurrent test processes and successive tests therefore never share files.
// SetUp removes any leftover folder of the same name first.
class CliProcess : public testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("ondulix-cli-" + std::to_string(::getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Runs the program with `args` (already quoted where needed) from the test folder.
    RunResult Run(const std::string& args) { return RunShell("'" ONDULIX_CLI_PATH "' " + args); }

    // Runs a shell command line from the test folder.
    RunResult RunShell(const std::string& script) {
        // Output is captured in files in the test folder rather than through a pipe. Each call
        // rewrites both files, so a RunResult holds only the text of that run.
        const fs::path out = m_dir / "stdout.txt";
        const fs::path err = m_dir / "stderr.txt";
        // The cd runs first, so relative names in the arguments resolve in the test folder. The
        // braces group the whole script so that the two redirections cover every command in it,
        // including the background job that one test starts.
        const std::string command =
            "cd '" + m_dir.string() + "' && { " + script + " ; } >'" + out.string() + "' 2>'" + err.string() + "'";
        // std::system returns a wait status. WIFEXITED and WEXITSTATUS turn it into the program's
        // exit code, which is 2 for a usage error and 1 for a file failure in these tests.
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadAll(out), ReadAll(err)};
    }

    // Writes a noise picture as a bitmap file and returns its path.
    std::string WritePicture(const std::string& name, int width, int height) {
        ScriptedShell quiet;
        // Seed 5 makes the noise reproducible. The stats test relies on this when it regenerates
        // the same pixels to recompute the averages.
        HDIB dib = MakeNoisePicture24(width, height, 5);
        const std::string path = (m_dir / name).string();
        // EXPECT rather than ASSERT is used here, because gtest's ASSERT macros cannot be used in
        // a function that returns a value. A failed save is still reported and the path is still
        // returned.
        EXPECT_EQ(SaveBmpFile(path, dib, 0), 1);
        return path;
    }

    // The program's listings and messages show these absolute paths, even though the arguments it
    // is given are relative.
    std::string P(const std::string& name) const { return (m_dir / name).string(); }

    // Reads a bitmap the program wrote; null when it cannot be read.
    HDIB ReadBitmap(const std::string& name) const {
        ScriptedShell quiet;
        HDIB dib;
        CSize size;
        // Returns an empty HDIB on failure, which callers check with ASSERT_TRUE before they lock
        // it.
        return LoadBmpFile(P(name), dib, size) == 1 ? std::move(dib) : HDIB();
    }

    // Set in SetUp; every file of a test lives here.
    fs::path m_dir;
};

// The spectrum records of a Fourier file.
std::vector<double> Records(const std::string& path) {
    // A Fourier file is an 8-byte header followed by 48 bytes per pixel, so a 16 × 12 file has 8 +
    // 48·192 = 9224 bytes. The header is skipped, and the rest is read as doubles. The file must
    // hold at least 8 bytes.
    const std::string bytes = ReadAll(path);
    // The integer division drops any trailing bytes too few to make a whole double.
    std::vector<double> values((bytes.size() - 8) / sizeof(double));
    std::memcpy(values.data(), bytes.data() + 8, values.size() * sizeof(double));
    return values;
}

}  // namespace

// Help and version exit with 0. A usage error exits with 2, puts the message on the first line of
// standard error and the usage text after it. Asking apply for a .png output is a usage error even
// when the picture exists.
TEST_F(CliProcess, HelpVersionAndUsageErrors) {
    RunResult help = Run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: ondulix-cli transform PICTURE"), std::string::npos);
    EXPECT_EQ(Run("--version").status, 0);

    RunResult usage = Run("apply x.bmp blur --out y.bmp");
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(Lines(usage.err).at(0), "ondulix-cli: unknown operation 'blur'");
    EXPECT_NE(usage.err.find("usage:"), std::string::npos);

    WritePicture("a.bmp", 16, 12);
    EXPECT_EQ(Run("apply a.bmp inv-r --out a.png").status, 2);
}

// Every file that is missing, of the wrong kind or unusable must end the run with status 1 and
// exactly one line on standard error, with the message and the reason joined on that line.
TEST_F(CliProcess, MissingWrongKindAndUnusableFilesFailWithOneLineEach) {
    struct Case {
        std::string args;
        std::string line;
    };
    std::ofstream(P("notes.png")) << "not a picture";
    std::ofstream(P("notes.ft")) << "abc";
    // A bitmap of 64 bits per pixel, and a JPEG that ends early: the designed text, then the reason.
    WritePicture("deep.bmp", 16, 12);
    {
        std::fstream deep(P("deep.bmp"), std::ios::in | std::ios::out | std::ios::binary);
        // In a bitmap file, byte offset 28 is the bits-per-pixel field of the info header. Writing
        // 64 over the low byte of 24 leaves the high byte zero, so the field now reads 64.
        deep.seekp(28);
        deep.put(64);
    }
    const std::vector<std::uint8_t> jpeg =
        EncodeJpegBytes(MakeJpegPicture(64, 64, 3, [](int x, int y, int c) { return (x * 7 + y * 3 + c * 50) % 256; }));
    std::ofstream(P("cut.jpg"), std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size() / 2));
    // Each of these paths exists as a named pipe with no writer. The expected lines show each one
    // is reported as a file that cannot be opened or is unusable, like the missing files below.
    for (const char* fifo : {"pipe.jpg", "pipe.bmp", "pipe.ft"}) {
        ASSERT_EQ(::mkfifo(P(fifo).c_str(), 0644), 0);
    }
    {
        // A complete 4 × 2 Fourier file with one NaN among its values.
        std::string nan(8 + 48 * 4 * 2, '\0');
        nan[0] = 2;
        nan[4] = 1;
        const double value = std::nan("");
        // The NaN lands at byte 8 + 80, the eleventh double of the records. Every other value
        // stays zero, and the length matches a 4 × 2 file.
        std::memcpy(nan.data() + 8 + 16 * 5, &value, sizeof value);
        std::ofstream(P("nan.ft"), std::ios::binary) << nan;
    }
    WritePicture("a.bmp", 16, 12);
    std::ofstream(P("locked.bmp")) << "keep";
    // The write bits are removed, so opening the file for writing fails. The check after the loop
    // confirms its content was left alone.
    fs::permissions(P("locked.bmp"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const Case cases[] = {
        {"stats pipe.jpg", "ondulix-cli: can't open " + P("pipe.jpg") + " "},
        {"stats pipe.bmp", "ondulix-cli: Failed to open: " + P("pipe.bmp")},
        {"rebuild pipe.ft --out x.bmp", "ondulix-cli: " + P("pipe.ft") + ": not a Fourier file this program wrote"},
        {"rebuild nan.ft --out x.bmp", "ondulix-cli: " + P("nan.ft") + ": not a Fourier file this program wrote"},
        {"apply a.bmp power --out locked.bmp", "ondulix-cli: " + P("locked.bmp") + " failed to open: the file is read-only"},
        {"stats missing.bmp", "ondulix-cli: Failed to open: " + P("missing.bmp")},
        {"stats missing.jpg", "ondulix-cli: can't open " + P("missing.jpg") + " "},
        {"stats notes.png", "ondulix-cli: " + P("notes.png") + ": not a picture file (.jpg or .bmp)"},
        {"rebuild missing.bmp --out x.bmp", "ondulix-cli: " + P("missing.bmp") + ": not a Fourier file (.ft)"},
        {"rebuild missing.ft --out x.bmp", "ondulix-cli: " + P("missing.ft") + ": no such file"},
        {"rebuild notes.ft --out x.bmp", "ondulix-cli: " + P("notes.ft") + ": not a Fourier file this program wrote"},
        {"stats deep.bmp", "ondulix-cli: Failed to read 2: " + P("deep.bmp") + ": bit count 64 not supported"},
        {"stats cut.jpg", "ondulix-cli: can't read " + P("cut.jpg") + ": Premature end of JPEG file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        RunResult r = Run(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(Lines(r.err), std::vector<std::string>{c.line});
    }
    // The refused apply did not touch the read-only file, and no failed rebuild left x.bmp behind.
    EXPECT_EQ(ReadAll(P("locked.bmp")), "keep");
    EXPECT_FALSE(fs::exists(P("x.bmp")));
}

TEST_F(CliProcess, TransformApplyDifferenceRebuild) {
    const std::string picture = WritePicture("cat.bmp", 16, 12);

    RunResult t = Run("transform cat.bmp --quiet");
    ASSERT_EQ(t.status, 0) << t.err;
    // transform writes its Fourier file beside the picture under the picture's base name, and the
    // first line of output is that file's path.
    EXPECT_EQ(Lines(t.out).at(0), P("cat.ft"));
    EXPECT_EQ(Lines(t.out).at(1), "00 : 00 : 00");
    // The file holds 8 header bytes plus 48 per pixel: 8 + 48·16·12 = 9224 bytes.
    EXPECT_EQ(fs::file_size(P("cat.ft")), 8u + 48 * 16 * 12);

    // apply writes the kind of file its --out extension names, and its only output line is that
    // file's path.
    for (const char* out : {"r.bmp", "r.jpg", "r.ft"}) {
        RunResult a = Run(std::string("apply cat.bmp inv-r --param 3 --out ") + out);
        ASSERT_EQ(a.status, 0) << out << a.err;
        EXPECT_EQ(Lines(a.out), std::vector<std::string>{P(out)});
        EXPECT_GT(fs::file_size(P(out)), 0u);
    }
    EXPECT_TRUE(fs::exists(P("cat.ft")));  // the picture's own transform stays

    RunResult d = Run("difference cat.bmp power --param 1 --out d.bmp");
    ASSERT_EQ(d.status, 0) << d.err;
    HDIB diff = ReadBitmap("d.bmp");
    ASSERT_TRUE(diff);
    // Exponent 1 rebuilds the Original: the difference is grey 127 throughout.
    const std::uint8_t* px = DibPixels(diff.Lock(), 0);
    // The loop checks all 16·12·3 = 576 bytes. A row of 16 pixels takes 48 bytes, a multiple of
    // four, so no row padding falls inside the range.
    for (int i = 0; i < 16 * 12 * 3; ++i) {
        ASSERT_NEAR(px[i], 127, 1) << i;
    }

    RunResult r = Run("rebuild r.ft --out rebuilt.bmp");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(P("rebuilt.bmp")));
    // A 20-byte .ft file is too short for any picture, and rebuilding from it exits with 1.
    std::ofstream(P("short.ft"), std::ios::binary) << std::string(20, '\0');
    EXPECT_EQ(Run("rebuild short.ft --out x.bmp").status, 1);
}

// Entries are run and listed in suffix order (_a, _b, _c), whatever order the line gives them.
// Each result is named from the picture's base name plus the suffix. The extension comes from
// --format, or is .jpg without it, as x=exp:5 writing catx.jpg shows.
TEST_F(CliProcess, QueueWritesOneFilePerEntryInSuffixOrder) {
    WritePicture("cat.bmp", 16, 12);
    RunResult q = Run("queue cat.bmp --format bmp _b=inv-r:3 _a=constant _c=fourier");
    ASSERT_EQ(q.status, 0) << q.err;
    EXPECT_EQ(Lines(q.out), (std::vector<std::string>{P("cat_a.bmp"), P("cat_b.bmp"), P("cat_c.bmp")}));
    for (const char* f : {"cat_a.bmp", "cat_b.bmp", "cat_c.bmp"}) {
        EXPECT_TRUE(fs::exists(P(f))) << f;
    }
    RunResult j = Run("queue cat.bmp x=exp:5");
    ASSERT_EQ(j.status, 0) << j.err;
    EXPECT_EQ(Lines(j.out), std::vector<std::string>{P("catx.jpg")});

    // A folder where a result belongs: that entry fails, the others are listed.
    fs::create_directory(P("cat_d.jpg"));
    RunResult blocked = Run("queue cat.bmp _d=inv-r _e=inv-r2");
    EXPECT_EQ(blocked.status, 1);
    EXPECT_EQ(Lines(blocked.out), std::vector<std::string>{P("cat_e.jpg")});
    EXPECT_NE(blocked.err.find(P("cat_d.jpg")), std::string::npos) << blocked.err;
}

// Recomputes each channel of the same seed-5 noise. The mean and the population standard deviation
// (divided by N = 192, not N − 1) must match the printed values within 1e-12, so the program has
// to print more digits than the stream default of six. The output lists red, green, blue from the
// top, while pixel bytes run blue, green, red, which is why lines[2 - c] is used.
TEST_F(CliProcess, StatsPrintsTheChannelsWithFullPrecision) {
    WritePicture("cat.bmp", 16, 12);
    RunResult s = Run("stats cat.bmp");
    ASSERT_EQ(s.status, 0) << s.err;
    const auto lines = Lines(s.out);
    ASSERT_EQ(lines.size(), 3u);

    HDIB dib = MakeNoisePicture24(16, 12, 5);
    const std::uint8_t* px = DibPixels(dib.Lock(), 0);
    const char* names[] = {"blue", "green", "red"};  // channel order of a pixel
    for (int c = 0; c < 3; ++c) {
        double sum = 0, squares = 0;
        for (int i = c; i < 16 * 12 * 3; i += 3) {
            sum += px[i];
        }
        const double mean = sum / (16 * 12);
        for (int i = c; i < 16 * 12 * 3; i += 3) {
            squares += (px[i] - mean) * (px[i] - mean);
        }
        const std::string line = lines[2 - c];
        std::istringstream in(line);
        std::string name;
        double average = 0, variation = 0;
        in >> name >> average >> variation;
        EXPECT_EQ(name, names[c]);
        EXPECT_NEAR(average, mean, 1e-12);
        EXPECT_NEAR(variation, std::sqrt(squares / (16 * 12)), 1e-12);
        EXPECT_NE(line.find(' '), std::string::npos);
    }
}

// 100 × 75 is not an accepted size. Without --size the largest accepted one, 100 × 72, is used,
// giving 8 + 48·7200 = 345608 bytes. --size 96x72 gives 8 + 48·6912 = 331784 bytes.
TEST_F(CliProcess, SizeChoosesAmongCandidatesOrNamesThem) {
    WritePicture("wide.bmp", 100, 75);  // 100x72 is the largest accepted size
    RunResult largest = Run("apply wide.bmp fourier --out a.ft");
    ASSERT_EQ(largest.status, 0) << largest.err;
    EXPECT_EQ(fs::file_size(P("a.ft")), 8u + 48 * 100 * 72);

    RunResult chosen = Run("apply wide.bmp fourier --size 96x72 --out b.ft");
    ASSERT_EQ(chosen.status, 0) << chosen.err;
    EXPECT_EQ(fs::file_size(P("b.ft")), 8u + 48 * 96 * 72);

    // A size that is not among the candidates is a usage error, and the message lists the
    // candidates starting with 100x72.
    RunResult refused = Run("stats wide.bmp --size 99x99");
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("choose one of 100x72, "), std::string::npos) << refused.err;

    WritePicture("thin.bmp", 3, 8);
    // A 3 × 8 picture has no accepted size at all, which is a file failure with status 1 rather
    // than a usage error.
    RunResult thin = Run("stats thin.bmp");
    EXPECT_EQ(thin.status, 1);
    EXPECT_NE(thin.err.find("no size the transform can use"), std::string::npos);
}

// What the command line would otherwise ignore is refused, and a cut picture is mentioned.
TEST_F(CliProcess, SizeAndDashedNamesAreRefusedWhereTheyWouldBeIgnored) {
    WritePicture("odd.bmp", 1001, 601);  // one accepted size, 1000 x 600: no choice to make
    // The cut is reported on standard error, yet the run still succeeds with 0. The message uses ×
    // between the sides.
    RunResult cut = Run("stats odd.bmp");
    ASSERT_EQ(cut.status, 0) << cut.err;
    EXPECT_EQ(Lines(cut.err),
              std::vector<std::string>{"ondulix-cli: " + P("odd.bmp") + ": cut from 1001 \u00d7 601 to 1000 \u00d7 600"});

    // Naming the only accepted size is still refused with 2, and nothing is written to standard
    // output.
    RunResult size = Run("stats odd.bmp --size 1000x600");
    EXPECT_EQ(size.status, 2);
    EXPECT_NE(size.err.find("--size is not needed: this picture has one accepted size and is used at 1000x600"),
              std::string::npos)
        << size.err;
    EXPECT_TRUE(size.out.empty());

    WritePicture("-cat.bmp", 16, 12);
    // A name that starts with a dash is refused unless it comes after --. With --, the three
    // channel lines show the picture was read.
    RunResult dashed = Run("stats -cat.bmp");
    EXPECT_EQ(dashed.status, 2);
    EXPECT_NE(dashed.err.find("goes after --"), std::string::npos) << dashed.err;
    RunResult named = Run("stats -- -cat.bmp");
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(Lines(named.out).size(), 3u);
}

// A 20 × 18 picture has sides that are not powers of two. The fast and the direct transforms must
// still agree on every record within 1e-9.
TEST_F(CliProcess, DirectAndFastTransformsAgree) {
    WritePicture("cat.bmp", 20, 18);
    ASSERT_EQ(Run("apply cat.bmp inv-r2 --out fast.ft").status, 0);
    ASSERT_EQ(Run("apply cat.bmp inv-r2 --direct --out direct.ft").status, 0);
    const std::vector<double> fast = Records(P("fast.ft"));
    const std::vector<double> direct = Records(P("direct.ft"));
    ASSERT_EQ(fast.size(), direct.size());
    for (std::size_t i = 0; i < fast.size(); ++i) {
        ASSERT_NEAR(fast[i], direct[i], 1e-9) << i;
    }
}

TEST_F(CliProcess, ColorSettingsChangeTheWrittenResult) {
    WritePicture("cat.bmp", 16, 12);
    // Contrast 0 sets every pixel of a channel to the channel's average.
    RunResult r = Run("apply cat.bmp power --param 1 --color contrast=0 --out flat.bmp");
    ASSERT_EQ(r.status, 0) << r.err;
    HDIB flat = ReadBitmap("flat.bmp");
    ASSERT_TRUE(flat);
    const std::uint8_t* px = DibPixels(flat.Lock(), 0);
    // Starting at byte 3 compares every later byte with the same channel of the first pixel (index
    // i % 3). Rows of 48 bytes need no padding, so the bytes are contiguous.
    for (int i = 3; i < 16 * 12 * 3; ++i) {
        ASSERT_EQ(px[i], px[i % 3]) << i;
    }
}

// The spectrum of a picture rebuilt from frequency (3, 2) alone: the two points
// at ±(3, 2) from the centre, with v upwards as y is in the picture.
TEST_F(CliProcess, SpectrumPicturesInEveryFormat) {
    WritePicture("cat.bmp", 64, 48);
    ASSERT_EQ(Run("apply cat.bmp one-frequency --frequency 3,2 --out wave.bmp").status, 0);
    for (const char* options : {"", "--grey"}) {
        SCOPED_TRACE(options);
        RunResult s = Run(std::string("spectrum wave.bmp ") + options + " --out s.png");
        ASSERT_EQ(s.status, 0) << s.err;
        EXPECT_EQ(Lines(s.out), std::vector<std::string>{P("s.png")});
        const auto png = ReadPngRgb(P("s.png"));
        ASSERT_TRUE(png.has_value());
        ASSERT_EQ(png->width, 64);
        ASSERT_EQ(png->height, 48);
        // Frequency (u, v) at column 32 + u of stored row 24 + v; the PNG's rows run top down.
        auto red = [&](int u, int v) { return png->rgb[3 * ((47 - (24 + v)) * 64 + 32 + u)]; };
        // One of the two symmetric peaks reaches 255 and the other stays above 200. The mirrored
        // points (3, −2) and (−3, 2) stay below 128.
        EXPECT_EQ(std::max(red(3, 2), red(-3, -2)), 255);
        EXPECT_GT(std::min(red(3, 2), red(-3, -2)), 200);
        EXPECT_LT(red(3, -2), 128);
        EXPECT_LT(red(-3, 2), 128);
    }

    // The bitmap holds the same picture as the PNG file.
    ASSERT_EQ(Run("spectrum wave.bmp --out s.png").status, 0);
    ASSERT_EQ(Run("spectrum wave.bmp --out s.bmp").status, 0);
    const auto png = ReadPngRgb(P("s.png"));
    HDIB bmp = ReadBitmap("s.bmp");
    ASSERT_TRUE(png && bmp);
    // Bitmap rows are stored bottom up, so stored row r is PNG row 47 − r. Bitmap pixel bytes run
    // blue, green, red, against red, green, blue in the PNG.
    for (int row = 0; row < 48; ++row) {
        for (int x = 0; x < 64; ++x) {
            const auto bgr = StoredPixel(bmp, x, row);
            const std::uint8_t* rgb = &png->rgb[3 * ((47 - row) * 64 + x)];
            ASSERT_EQ((std::array{bgr[2], bgr[1], bgr[0]}), (std::array{rgb[0], rgb[1], rgb[2]})) << x << ", " << row;
        }
    }

    RunResult phase = Run("spectrum wave.bmp --phase --out p.jpg");
    ASSERT_EQ(phase.status, 0) << phase.err;
    EXPECT_GT(fs::file_size(P("p.jpg")), 0u);

    // An unknown extension is a usage error (2). A folder that does not exist only fails when the
    // file is written (1).
    RunResult wrong = Run("spectrum wave.bmp --out s.gif");
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(Lines(wrong.err).at(0), "ondulix-cli: --out must end in .png, .bmp or .jpg: s.gif");
    RunResult nowhere = Run("spectrum wave.bmp --out missing/s.png");
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_EQ(Lines(nowhere.err).at(0), "ondulix-cli: " + P("missing/s.png") + ": the PNG file could not be written");
    EXPECT_FALSE(fs::exists(P("wave.ft")));  // nothing is written beside the picture
}

// The output is three channel lines, each starting with name, slope and intercept, followed by the
// path of the CSV file. For this smoothed noise the slope must lie within 0.1 of −2. The CSV holds
// a header and one row per ring, and ring 60 is the last ring for this 160 × 120 picture.
TEST_F(CliProcess, RadialPrintsTheSlopeOfEachChannelAndWritesTheRings) {
    WritePicture("noise.bmp", 160, 120);
    ASSERT_EQ(Run("apply noise.bmp inv-r --param 0.5 --out soft.bmp").status, 0);
    RunResult r = Run("radial soft.bmp --csv rings.csv");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 4u);
    const char* names[] = {"red", "green", "blue"};
    for (int k = 0; k < 3; ++k) {
        std::istringstream in(lines[k]);
        std::string name;
        double slope = 0, intercept = 0;
        in >> name >> slope >> intercept;
        EXPECT_EQ(name, names[k]);
        EXPECT_NEAR(slope, -2.0, 0.1) << lines[k];
    }
    EXPECT_EQ(lines[3], P("rings.csv"));
    std::ifstream csv(P("rings.csv"));
    const auto rows = Lines(std::string(std::istreambuf_iterator<char>(csv), {}));
    ASSERT_EQ(rows.size(), 61u);  // the header and rings 1 .. 60
    EXPECT_EQ(rows[0], "radius,red,green,blue");
    EXPECT_EQ(rows[60].substr(0, 3), "60,");

    // A range beyond the rings is a usage error; one ring has no slope.
    RunResult wide = Run("radial soft.bmp --range 2,61");
    EXPECT_EQ(wide.status, 2);
    EXPECT_NE(wide.err.find("--range must end at 60 or below"), std::string::npos) << wide.err;
    RunResult narrow = Run("radial soft.bmp --range 5,5.5");
    EXPECT_EQ(narrow.status, 1);
    EXPECT_NE(narrow.err.find("red: fewer than two rings between 5 and 5.5"), std::string::npos) << narrow.err;
}

// Two processes on a.bmp and a.jpg in one folder share a.ft: whatever order they
// run in, one after the other or at once, each writes its own picture's Results.
TEST_F(CliProcess, TwoProcessesSharingAFourierFileEachGetTheirOwnResults) {
    // The subfolder holds the reference runs, each picture alone with no shared Fourier file.
    fs::create_directory(P("alone"));
    {
        ScriptedShell quiet;
        HDIB bmp = MakeNoisePicture24(64, 48, 1);
        HDIB jpg = MakeNoisePicture24(64, 48, 2);
        ASSERT_EQ(SaveBmpFile(P("a.bmp"), bmp, 0), 1);
        ASSERT_EQ(SaveJpegFile(P("a.jpg"), jpg, 90), 1);
    }
    // The two queues use suffixes that differ only in case, so their results have distinct names.
    // Both pictures have the base name "a", so both runs use a.ft in the same folder.
    const std::string commands[2] = {"queue a.bmp --format bmp r=inv-r:3 p=power:1 e=exp:4",
                                     "queue a.jpg --format bmp R=inv-r:3 P=power:1 E=exp:4"};
    const std::vector<std::string> results[2] = {{"ae.bmp", "ap.bmp", "ar.bmp"}, {"aE.bmp", "aP.bmp", "aR.bmp"}};
    // Each picture alone in a folder gives the Results to expect.
    std::vector<std::string> expected[2];
    for (int i = 0; i < 2; ++i) {
        const std::string picture = i == 0 ? "a.bmp" : "a.jpg";
        fs::copy_file(P(picture), P("alone/" + picture));
        // RunShell already changes to the test folder, so "cd alone" moves into its subfolder.
        ASSERT_EQ(RunShell("cd alone && '" ONDULIX_CLI_PATH "' " + commands[i]).status, 0);
        for (const std::string& name : results[i]) {
            expected[i].push_back(ReadAll(P("alone/" + name)));
        }
        // a.ft is removed so that the other picture's reference run does not find this picture's
        // transform.
        fs::remove(P("alone/a.ft"));
    }
    // Each result is compared byte for byte with its reference and then deleted, so the next round
    // cannot pass on a file left over from an earlier one.
    const auto check = [&](const std::string& round) {
        for (int i = 0; i < 2; ++i) {
            for (std::size_t k = 0; k < results[i].size(); ++k) {
                EXPECT_EQ(ReadAll(P(results[i][k])), expected[i][k]) << round << ": " << results[i][k];
                fs::remove(P(results[i][k]));
            }
        }
    };
    // Runs the orders 0 then 1, 1 then 0, and 0 then 1 again.
    for (const int first : {0, 1, 0}) {
        ASSERT_EQ(Run(commands[first]).status, 0);
        ASSERT_EQ(Run(commands[1 - first]).status, 0);
        check("one after the other, first " + commands[first]);
    }
    for (int round = 0; round < 4; ++round) {
        // One command runs in the background while the other runs in the foreground, and round % 2
        // alternates which is which. The script exits with the foreground status only if waiting
        // on the background job succeeds, so status 0 means both runs succeeded.
        const std::string both = "'" ONDULIX_CLI_PATH "' " + commands[round % 2] + " & first=$!; '" ONDULIX_CLI_PATH
                                 "' " + commands[1 - round % 2] + "; second=$?; wait $first && exit $second";
        const RunResult r = RunShell(both);
        ASSERT_EQ(r.status, 0) << r.err;
        check("at once, round " + std::to_string(round));
    }
}
