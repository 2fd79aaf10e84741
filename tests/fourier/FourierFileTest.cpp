// The Fourier file's bytes, the readers' checks and the writer's
// all-or-nothing replacement of the target.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "support/ScriptedShell.h"
#include "support/TestPictures.h"

namespace fs = std::filesystem;

namespace {

// Pins down the Fourier file: an 8-byte header of half width and half height as little-endian
// 32-bit values, then one 16-byte record per spectrum element, each holding the real part then the
// imaginary part as little-endian doubles. ReadFourier shows a message for a bad header or length.
// ReadFourierHeader, ReadFourierIfIntact and FourierFileValuesFinite refuse quietly, and the
// refusals checked here leave their outputs as they were. WriteFourier must replace the target
// whole or not at all and leave no other file behind. The fixture gives each test its own empty
// temporary folder.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Uses the raw bit pattern, so NaN payloads and the sign of zero are compared as well.
std::uint64_t Bits(double d) {
    return std::bit_cast<std::uint64_t>(d);
}

// Builds the value from eight bytes with p[0] least significant, whatever the host's byte order:
// 01 00 00 00 00 00 00 00 gives 1.
std::uint64_t LittleEndian64(const std::uint8_t* p) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) {
        v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    }
    return v;
}

// Bit-for-bit equality of two spectra (NaN payloads and signed zeros included).
bool SameBits(const std::vector<CComplex>& a, const std::vector<CComplex>& b) {
    // memcmp is used rather than ==, which would call a NaN unequal to itself and −0.0 equal to
    // 0.0.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(CComplex)) == 0;
}

// A spectrum of reproducible values with the awkward doubles mixed in.
std::vector<CComplex> PatternSpectrum(std::size_t count, std::uint32_t seed) {
    // Takes a linear congruential step modulo 2^32 by unsigned wrap-around. The real part is state
    // / 3 − 7e8 and the imaginary part is −(state >> 7)·1e-5, so one seed always gives the same
    // spectrum.
    std::vector<CComplex> s(count);
    std::uint32_t state = seed;
    for (CComplex& z : s) {
        state = state * 1664525u + 1013904223u;
        z = {static_cast<double>(state) / 3.0 - 7e8, -static_cast<double>(state >> 7) * 1e-5};
    }
    const double awkward[] = {-0.0,
                              std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::max(),
                              std::bit_cast<double>(std::uint64_t{0x7FF8000000ABCDEFull}),  // NaN with a payload
                              1e-300};
    // The six awkward values go into the real parts of the first elements and, in reverse, the
    // imaginary parts of the last. With fewer than six elements only as many as fit are placed, so
    // with count = 6, s[0].m_re and s[5].m_im are both −0.0.
    for (std::size_t i = 0; i < std::size(awkward) && i < count; ++i) {
        s[i].m_re = awkward[i];
        s[count - 1 - i].m_im = awkward[i];
    }
    return s;
}

// Lowers the file size limit for one scope; writes past it fail with EFBIG.
class FileSizeLimit {
public:
    // Only the soft limit changes. SIGXFSZ is ignored so that a write past the limit fails with
    // EFBIG instead of ending the test process, and the previous limit and handler are kept for
    // the destructor.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores both the limit and the handler, so later tests write with the limit they had
    // before.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_handler);
    }
    // Copies are deleted, since two owners would each restore the saved state.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous{};
    void (*m_handler)(int) = SIG_DFL;
};

class FourierFile : public testing::Test {
protected:
    // The folder is named after the test and the process id. Removing it first clears whatever an
    // interrupted earlier run with the same name left behind.
    void SetUp() override {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        m_dir = fs::temp_directory_path() /
                ("ondulix-ft-" + std::string(info->name()) + "-" + std::to_string(static_cast<long>(::getpid())));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    // With an error_code, a failed removal is ignored instead of thrown from TearDown.
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    // Names in the folder, sorted.
    std::vector<std::string> Listing() const {
        // Sorted so comparisons do not depend on the directory's iteration order. Tests use it to
        // see that no temporary file is left beside the target.
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_dir)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Expects exactly one message: path + ": File error" with the exclamation icon.
    static void ExpectFileError(const ScriptedShell& shell, const std::string& path) {
        // ASSERT_EQ returns only from this helper, so on a wrong count the caller carries on with
        // its own checks.
        ASSERT_EQ(shell.Messages().size(), 1u);
        EXPECT_EQ(shell.Messages()[0].text, path + ": File error");
        EXPECT_EQ(shell.Messages()[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(shell.Messages()[0].icon, MessageIcon::Exclamation);
    }

    fs::path m_dir;
};

}  // namespace

TEST_F(FourierFile, ExactBytesOfASmallPicture) {
    ScriptedShell shell;
    EngineWithBuffers t(12, 10);
    t.engine->Forward(t.Pixels(), t.spectrum.data(), t.flags.data());
    const std::string path = Path("small.ft");

    ASSERT_TRUE(t.engine->WriteFourier(path, t.spectrum.data()));

    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 8u + 48u * 12u * 10u);  // 5768
    // The header gives half width 6 and half height 5, each as four little-endian bytes.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 8),
              (std::vector<std::uint8_t>{0x06, 0, 0, 0, 0x05, 0, 0, 0}));
    // Record k is buffer element k, real part then imaginary part, little-endian.
    for (std::size_t k = 0; k < t.spectrum.size(); ++k) {
        // Record k starts at byte 8 + 16k, and its imaginary part starts 8 bytes later, at 16 +
        // 16k.
        ASSERT_EQ(LittleEndian64(&bytes[8 + 16 * k]), Bits(t.spectrum[k].m_re)) << k;
        ASSERT_EQ(LittleEndian64(&bytes[16 + 16 * k]), Bits(t.spectrum[k].m_im)) << k;
    }
    // Spot checks of the order: channel, then v, then u, all from the lowest.
    const CFourierTransform& e = *t.engine;
    // The first record is the lowest frequency (−6, −5) of channel 0.
    EXPECT_EQ(LittleEndian64(&bytes[8]), Bits(t.spectrum[e.SpectrumIndex(-6, -5, 0)].m_re));
    // Record 66 = 5·12 + 6 is (0, 0) of channel 0: five rows of 12 for v = −5 … −1 come first,
    // then six records for u = −6 … −1.
    EXPECT_EQ(LittleEndian64(&bytes[8 + 16 * (5 * 12 + 6)]), Bits(t.spectrum[e.SpectrumIndex(0, 0, 0)].m_re));
    // Record 121 is channel 1's second record: 120 records per channel come first, then u = −6 and
    // u = −5 of row v = −5.
    EXPECT_EQ(LittleEndian64(&bytes[8 + 16 * (120 + 1)]), Bits(t.spectrum[e.SpectrumIndex(-5, -5, 1)].m_re));
    // Only the target remains, with no temporary or leftover file beside it.
    EXPECT_EQ(Listing(), std::vector<std::string>{"small.ft"});
    EXPECT_TRUE(shell.Messages().empty());
}

TEST_F(FourierFile, SixHundredFortyByFourHundredEightyRoundTrip) {
    ScriptedShell shell;
    auto engine = std::make_unique<CFourierTransform>();
    // Rows are 1920 bytes long, three bytes for each of 640 pixels.
    engine->Setup(640, 480, 1920, 480, 1920);
    const std::vector<CComplex> spectrum = PatternSpectrum(3 * 640 * 480, 7);
    const std::string path = Path("big.ft");

    ASSERT_TRUE(engine->WriteFourier(path, spectrum.data()));
    // The size is 8 + 48 · 640 · 480 = 14745608 bytes.
    EXPECT_EQ(fs::file_size(path), 14745608u);
    // 14 MB take a while on a slow disk: writing and reading each report their way to 100%.
    const std::size_t writeReports = shell.Progress().size();
    EXPECT_GT(writeReports, 1u);
    EXPECT_EQ(shell.Progress().back(), 100);
    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    // Half sizes 320 = 0x140 and 240 = 0xF0, little-endian.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 8),
              (std::vector<std::uint8_t>{0x40, 0x01, 0, 0, 0xF0, 0, 0, 0}));

    // Prefilled with (1, 2), so the read must overwrite every element for the comparison to pass.
    std::vector<CComplex> back(spectrum.size(), CComplex(1.0, 2.0));
    ASSERT_TRUE(engine->ReadFourier(path, back.data()));
    EXPECT_TRUE(SameBits(back, spectrum));
    // Reading adds at least two more progress reports after those of writing.
    EXPECT_GT(shell.Progress().size(), writeReports + 1);
    EXPECT_EQ(shell.Progress().back(), 100);
    CSize half;
    // ReadFourierHeader is static and needs only the file's header.
    ASSERT_TRUE(CFourierTransform::ReadFourierHeader(path, half));
    EXPECT_EQ(half, (CSize{320, 240}));
    EXPECT_TRUE(shell.Messages().empty());
}

TEST_F(FourierFile, RoundTripIsBitForBit) {
    ScriptedShell shell;
    EngineWithBuffers t(16, 8);
    t.engine->Forward(t.Pixels(), t.spectrum.data(), t.flags.data());
    const std::string path = Path("trip.ft");
    // A real spectrum and one with the awkward doubles go through the same path, so the second
    // write replaces the first.
    for (const std::vector<CComplex>& written : {t.spectrum, PatternSpectrum(t.spectrum.size(), 3)}) {
        ASSERT_TRUE(t.engine->WriteFourier(path, written.data()));
        // Prefilled so that any record the read skipped would show as (−5, 5).
        std::vector<CComplex> back(written.size(), CComplex(-5.0, 5.0));
        ASSERT_TRUE(t.engine->ReadFourier(path, back.data()));
        EXPECT_TRUE(SameBits(back, written));
    }
    EXPECT_TRUE(shell.Messages().empty());
}

TEST_F(FourierFile, HeaderReaderNeedsNoSetup) {
    EngineWithBuffers t(16, 8);
    const std::string path = Path("header.ft");
    ASSERT_TRUE(t.engine->WriteFourier(path, t.spectrum.data()));
    // Starting at {−1, −1}, the result must come from the file: 16 × 8 gives {8, 4}.
    CSize half{-1, -1};
    ASSERT_TRUE(CFourierTransform::ReadFourierHeader(path, half));
    EXPECT_EQ(half, (CSize{8, 4}));
}

TEST_F(FourierFile, SizeMismatchLeavesTheBufferUntouched) {
    ScriptedShell shell;
    EngineWithBuffers writer(16, 8);
    const std::string path = Path("other.ft");
    ASSERT_TRUE(writer.engine->WriteFourier(path, PatternSpectrum(writer.spectrum.size(), 5).data()));
    // Same element count (128), other half sizes: only the header tells them apart.
    EngineWithBuffers reader(32, 4);
    // The reader's buffer is filled with other values, so any overwrite by the refused read would
    // show.
    const std::vector<CComplex> before = PatternSpectrum(reader.spectrum.size(), 11);
    reader.spectrum = before;

    EXPECT_FALSE(reader.engine->ReadFourier(path, reader.spectrum.data()));

    EXPECT_TRUE(SameBits(reader.spectrum, before));
    ASSERT_EQ(shell.Messages().size(), 1u);
    // The header mismatch gets its own message with no icon, unlike the file error given for a bad
    // length.
    EXPECT_EQ(shell.Messages()[0].text, "Error in Fourier file size data. ");
    EXPECT_EQ(shell.Messages()[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(shell.Messages()[0].icon, MessageIcon::None);
}

TEST_F(FourierFile, HeaderOf256By256IntoA640By480Engine) {
    ScriptedShell shell;
    auto engine = std::make_unique<CFourierTransform>();
    engine->Setup(640, 480, 1920, 480, 1920);
    const std::string path = Path("square.ft");
    // The file holds a header of 256 × 256 half sizes, 0x100 each, followed by just 16 records of
    // 0x3F bytes, far short of either size.
    std::vector<std::uint8_t> bytes(8 + 48 * 16, 0x3F);
    const std::uint8_t header[8] = {0x00, 0x01, 0, 0, 0x00, 0x01, 0, 0};
    std::copy(std::begin(header), std::end(header), bytes.begin());
    WriteBytes(path, bytes);
    std::vector<CComplex> spectrum = PatternSpectrum(3 * 640 * 480, 1);
    const std::vector<CComplex> before = spectrum;

    // Refused with the size message rather than the file error, even though the length is wrong
    // too.
    EXPECT_FALSE(engine->ReadFourier(path, spectrum.data()));

    EXPECT_TRUE(SameBits(spectrum, before));
    EXPECT_EQ(shell.Texts(), std::vector<std::string>{"Error in Fourier file size data. "});
    CSize half;
    ASSERT_TRUE(CFourierTransform::ReadFourierHeader(path, half));
    // The header alone still reads back as its own values.
    EXPECT_EQ(half, (CSize{256, 256}));
}

TEST_F(FourierFile, TruncatedOrLongerFilesAreRefused) {
    EngineWithBuffers t(12, 10);
    const std::string path = Path("cut.ft");
    const std::vector<CComplex> written = PatternSpectrum(t.spectrum.size(), 9);
    // The file is 5768 bytes for 12 × 10. The lengths cut off the last record, end mid-record,
    // halve the file, leave the header with one extra byte or with none, or add bytes, which
    // resize_file fills with zeros.
    const std::uintmax_t full = 8 + 48 * 120;
    for (std::uintmax_t length : {full - 16, full - 7, full / 2, std::uintmax_t{9}, std::uintmax_t{8}, full + 1,
                                  full + 16}) {
        // A fresh shell per length, so each length must give exactly one message.
        ScriptedShell shell;
        // The file is written whole again before each cut.
        ASSERT_TRUE(t.engine->WriteFourier(path, written.data()));
        fs::resize_file(path, length);
        const std::vector<CComplex> before = PatternSpectrum(t.spectrum.size(), 13);
        std::vector<CComplex> spectrum = before;

        EXPECT_FALSE(t.engine->ReadFourier(path, spectrum.data())) << length;

        EXPECT_TRUE(SameBits(spectrum, before)) << length;
        ExpectFileError(shell, path);
    }
}

TEST_F(FourierFile, IncompleteHeaderIsNoHeader) {
    EngineWithBuffers t(12, 10);
    const std::string path = Path("stub.ft");
    // Each length is fewer than the 8 header bytes, from empty to one byte short.
    for (std::size_t length : {0, 1, 4, 7}) {
        ScriptedShell shell;
        WriteBytes(path, std::vector<std::uint8_t>(length, 0));  // zeros: would read as (0, 0)
        const std::vector<CComplex> before = PatternSpectrum(t.spectrum.size(), 17);
        std::vector<CComplex> spectrum = before;

        EXPECT_FALSE(t.engine->ReadFourier(path, spectrum.data())) << length;
        EXPECT_TRUE(SameBits(spectrum, before)) << length;
        ExpectFileError(shell, path);

        // Clear drops ReadFourier's message so the header reader's silence can be checked on its
        // own.
        shell.Clear();
        CSize half{3, 4};
        EXPECT_FALSE(CFourierTransform::ReadFourierHeader(path, half)) << length;
        EXPECT_EQ(half, (CSize{3, 4}));
        EXPECT_TRUE(shell.Messages().empty());
    }
}

TEST_F(FourierFile, MissingFileFailsWithoutAMessage) {
    ScriptedShell shell;
    EngineWithBuffers t(12, 10);
    const std::string path = Path("absent.ft");
    const std::vector<CComplex> before = PatternSpectrum(t.spectrum.size(), 19);
    std::vector<CComplex> spectrum = before;

    // A file that cannot be opened gives no message from ReadFourier, unlike a file of the wrong
    // length.
    EXPECT_FALSE(t.engine->ReadFourier(path, spectrum.data()));
    EXPECT_TRUE(SameBits(spectrum, before));

    CSize half{5, 6};
    EXPECT_FALSE(CFourierTransform::ReadFourierHeader(path, half));
    EXPECT_EQ(half, (CSize{5, 6}));
    EXPECT_TRUE(shell.Messages().empty());
}

// A folder or a FIFO is no Fourier file: refused at once, as a file that cannot be
// opened, without waiting for a writer and without touching the outputs.
TEST_F(FourierFile, FoldersAndFifosAreRefusedAtOnce) {
    EngineWithBuffers t(12, 10);
    fs::create_directory(Path("folder.ft"));
    // mkfifo must succeed, or the FIFO case would test nothing.
    ASSERT_EQ(::mkfifo(Path("pipe.ft").c_str(), 0644), 0);
    const std::vector<CComplex> before = PatternSpectrum(t.spectrum.size(), 23);
    for (const char* name : {"folder.ft", "pipe.ft"}) {
        SCOPED_TRACE(name);
        ScriptedShell shell;
        std::vector<CComplex> spectrum = before;
        EXPECT_FALSE(t.engine->ReadFourier(Path(name), spectrum.data()));
        EXPECT_FALSE(t.engine->ReadFourierIfIntact(Path(name), spectrum.data()));
        EXPECT_TRUE(SameBits(spectrum, before));
        CSize half{1, 2};
        EXPECT_FALSE(CFourierTransform::ReadFourierHeader(Path(name), half));
        EXPECT_EQ(half, (CSize{1, 2}));
        EXPECT_FALSE(CFourierTransform::FourierFileValuesFinite(Path(name)));
        EXPECT_TRUE(shell.Messages().empty());
    }
}

// The quiet reader takes only a complete file of the engine's size with finite
// values; the finiteness scan needs no engine.
TEST_F(FourierFile, QuietReaderAndFinitenessScanRefuseWhatWeNeverWrite) {
    EngineWithBuffers t(12, 10);
    const std::vector<CComplex> written = PatternSpectrum(t.spectrum.size(), 5);
    std::vector<CComplex> finite = written;
    // Pairs with an infinite or NaN part become (1, −1), so finite.ft holds only finite values.
    for (CComplex& z : finite) {
        if (!std::isfinite(z.m_re) || !std::isfinite(z.m_im)) {
            z = {1.0, -1.0};
        }
    }
    ScriptedShell shell;
    ASSERT_TRUE(t.engine->WriteFourier(Path("finite.ft"), finite.data()));
    ASSERT_TRUE(t.engine->WriteFourier(Path("awkward.ft"), written.data()));  // holds an infinity and a NaN
    std::vector<CComplex> read(t.spectrum.size());
    EXPECT_TRUE(t.engine->ReadFourierIfIntact(Path("finite.ft"), read.data()));
    EXPECT_TRUE(SameBits(read, finite));
    EXPECT_TRUE(CFourierTransform::FourierFileValuesFinite(Path("finite.ft")));
    EXPECT_FALSE(t.engine->ReadFourierIfIntact(Path("awkward.ft"), read.data()));
    EXPECT_FALSE(CFourierTransform::FourierFileValuesFinite(Path("awkward.ft")));
    EXPECT_TRUE(t.engine->ReadFourier(Path("awkward.ft"), read.data()));  // the designed reader takes any bits

    std::vector<std::uint8_t> bytes = ReadBytes(Path("finite.ft"));
    // The file is one record short of the engine's size.
    WriteBytes(Path("short.ft"), {bytes.begin(), bytes.end() - 16});
    EXPECT_FALSE(t.engine->ReadFourierIfIntact(Path("short.ft"), read.data()));
    bytes[0] = 2;  // half width 2: another size
    WriteBytes(Path("other.ft"), bytes);
    EXPECT_FALSE(t.engine->ReadFourierIfIntact(Path("other.ft"), read.data()));
    EXPECT_TRUE(shell.Messages().empty());
}

TEST_F(FourierFile, WriteReplacesAnExistingFileAndLeavesNothingElse) {
    ScriptedShell shell;
    EngineWithBuffers t(12, 10);
    const std::string path = Path("old.ft");
    // An older, longer file of 20000 bytes: after the write the size must be exactly the new 5768,
    // not the old length with new bytes at the start.
    WriteBytes(path, std::vector<std::uint8_t>(20000, 0xAB));
    const std::vector<CComplex> written = PatternSpectrum(t.spectrum.size(), 29);

    ASSERT_TRUE(t.engine->WriteFourier(path, written.data()));

    EXPECT_EQ(fs::file_size(path), 8u + 48u * 120u);
    // Only the target name is listed, so no temporary file survives the replacement.
    EXPECT_EQ(Listing(), std::vector<std::string>{"old.ft"});
    std::vector<CComplex> back(written.size());
    ASSERT_TRUE(t.engine->ReadFourier(path, back.data()));
    EXPECT_TRUE(SameBits(back, written));
    EXPECT_TRUE(shell.Messages().empty());
}

TEST_F(FourierFile, WriteIntoAMissingFolderFailsQuietly) {
    ScriptedShell shell;
    EngineWithBuffers t(12, 10);
    const std::string path = Path("no such folder/x.ft");
    // The writer neither creates the missing folder nor shows a message.
    EXPECT_FALSE(t.engine->WriteFourier(path, t.spectrum.data()));
    EXPECT_FALSE(fs::exists(m_dir / "no such folder"));
    EXPECT_TRUE(Listing().empty());
    EXPECT_TRUE(shell.Messages().empty());
}

TEST_F(FourierFile, WriteOntoAFolderFailsAndCleansUp) {
    ScriptedShell shell;
    EngineWithBuffers t(12, 10);
    const std::string path = Path("taken.ft");
    fs::create_directory(path);
    // A folder stands where the file should go: the write fails, the folder stays, and nothing
    // else is left in the test folder.
    EXPECT_FALSE(t.engine->WriteFourier(path, t.spectrum.data()));
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(Listing(), std::vector<std::string>{"taken.ft"});
    EXPECT_TRUE(shell.Messages().empty());
}

TEST_F(FourierFile, FailedWriteKeepsTheOldFileWhole) {
    ScriptedShell shell;
    EngineWithBuffers t(12, 10);
    const std::string path = Path("keep.ft");
    const std::vector<CComplex> first = PatternSpectrum(t.spectrum.size(), 31);
    ASSERT_TRUE(t.engine->WriteFourier(path, first.data()));
    const std::vector<std::uint8_t> before = ReadBytes(path);
    {
        const FileSizeLimit limit(1000);  // the new file stops at 1000 of its 5768 bytes
        EXPECT_FALSE(t.engine->WriteFourier(path, PatternSpectrum(t.spectrum.size(), 37).data()));
    }
    // Read after the limit has been restored: the old bytes are intact and no partial file remains
    // beside them.
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(Listing(), std::vector<std::string>{"keep.ft"});
    EXPECT_TRUE(shell.Messages().empty());
}
