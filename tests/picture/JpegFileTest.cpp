/*
 * Tests the JPEG reader, loader and writer against libjpeg as the support code runs it.
 * ReadJpegStream decodes a byte span into a bottom-up 24-bit block and hands out its size,
 * LoadJpegFile does the same from a path, and SaveJpegFile writes a picture back.
 * ExpectStoredAsLibjpegDecodes is the common check, comparing each stored byte with
 * DecodeJpegReference's output. A ScriptedShell made in a test records the texts and messages
 * shown, so each case checks exactly which message, if any, a refusal produces.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "picture/JpegFile.h"
#include "platform/ByteOrder.h"
#include "support/JpegBytes.h"
#include "support/ScriptedShell.h"
#include "support/TestFiles.h"
#include "support/TestPictures.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Expects `dib` to hold exactly what libjpeg itself decodes from `bytes`: its
// top row in the last stored row, each pixel blue, green, red, padding zero.
void ExpectStoredAsLibjpegDecodes(const HDIB& dib, const Bytes& bytes) {
    // The reference is libjpeg's own decode of the same bytes: top row first, and red, green, blue
    // for each pixel.
    const std::optional<JpegPicture> reference = DecodeJpegReference(bytes);
    ASSERT_TRUE(reference);
    ASSERT_EQ(reference->components, 3);
    const int w = reference->width;
    const int h = reference->height;
    const std::uint8_t* header = dib.Lock();
    const DibFacts facts = DibDescribe(header);
    ASSERT_TRUE(facts.isInfoHeader);
    ASSERT_EQ(facts.size, (CSize{w, h}));
    ASSERT_EQ(facts.bitCount, 24);
    EXPECT_EQ(facts.colorTableBytes, 0);
    // Offset 20 of the header holds the pixel byte count: height times the padded row, for example
    // 2 × 12 = 24 for a 3 × 2 picture.
    EXPECT_EQ(ReadLE32(header + 20), static_cast<std::uint32_t>(h * DibRowBytes(24LL * w)));
    // The block can be larger than the picture when a caller's block was reused, so only a lower
    // bound holds.
    ASSERT_GE(dib.Size(), DibBlockSize24(w, h));
    const std::int64_t stride = DibRowBytes(24LL * w);
    for (int y = 0; y < h; ++y) {
        // There is no colour table, so pixels start right after the header; top row y is stored
        // row h − 1 − y.
        const std::uint8_t* row = DibPixels(header, 0) + (h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* rgb = &reference->samples[static_cast<std::size_t>((y * w + x) * 3)];
            ASSERT_EQ(row[3 * x], rgb[2]) << x << "," << y;
            ASSERT_EQ(row[3 * x + 1], rgb[1]) << x << "," << y;
            ASSERT_EQ(row[3 * x + 2], rgb[0]) << x << "," << y;
        }
        // Bytes from 3 × w up to the stride pad the row and must be zero; a width of 17 has one
        // such byte.
        for (std::int64_t pad = 3 * w; pad < stride; ++pad) {
            ASSERT_EQ(row[pad], 0) << "padding of row " << y;
        }
    }
}

// Each sample depends on x, y and component, so a flipped row or an exchanged channel changes the
// bytes.
Bytes ColourJpeg(int w, int h, int quality = 90, JpegKind kind = JpegKind::Baseline) {
    return EncodeJpegBytes(MakeJpegPicture(w, h, 3, [](int x, int y, int c) { return (x * 37 + y * 11 + c * 80) % 256; }),
                           quality, kind);
}

// Overwrites the height and width of the first frame header (SOF0 or SOF2).
Bytes WithFrameSize(Bytes jpeg, int width, int height) {
    // Stopping before i + 9 reaches the end keeps the reads at i + 5 to i + 8 inside the data.
    for (std::size_t i = 0; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            // After the marker come a two-byte length and the sample precision, then height and
            // width, each stored big-endian.
            jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<std::uint8_t>(height);
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(width);
            return jpeg;
        }
    }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

}  // namespace

// ---- reading -------------------------------------------------------------------

TEST(JpegRead, ThreeByTwoColourPictureFillsASixtyFourByteBlockTopRowLast) {
    // Three pixels take 9 bytes, padded to 12, so the block is 40 + 2 × 12 = 64 bytes, and a block
    // allocated from nothing is exactly that big.
    const Bytes jpeg = ColourJpeg(3, 2);
    ScriptedShell shell;
    HDIB dib;
    CSize size;
    ASSERT_EQ(ReadJpegStream(jpeg, dib, size), 1);
    EXPECT_EQ(size, (CSize{3, 2}));
    EXPECT_EQ(dib.Size(), 64u);
    ExpectStoredAsLibjpegDecodes(dib, jpeg);  // the top row is the second stored row
    EXPECT_TRUE(shell.Texts().empty());
}

TEST(JpegRead, RedIsStoredAsItsThirdByte) {
    // Component 0 is 255 and the others are 0 at quality 100, so the first reference sample is
    // near 255 and the third near 0.
    const Bytes jpeg = EncodeJpegBytes(MakeJpegPicture(8, 8, 3, [](int, int, int c) { return c == 0 ? 255 : 0; }), 100);
    const std::optional<JpegPicture> reference = DecodeJpegReference(jpeg);
    ASSERT_TRUE(reference);
    ASSERT_GT(reference->samples[0], 250);  // libjpeg: red first
    ASSERT_LT(reference->samples[2], 5);
    HDIB dib;
    CSize size;
    ASSERT_EQ(ReadJpegStream(jpeg, dib, size), 1);
    // Stored row 7 of 8 is the top row, so this is the top-left pixel, with blue first.
    const auto pixel = StoredPixel(dib, 0, 7);
    EXPECT_EQ(pixel[0], reference->samples[2]);
    EXPECT_EQ(pixel[1], reference->samples[1]);
    EXPECT_EQ(pixel[2], reference->samples[0]);
}

TEST(JpegRead, SwapRedBlueExchangesTheFirstAndThirdByteOfEachPixel) {
    // Two pixels of three bytes each; the seventh byte lies past the count and must stay 9.
    std::uint8_t row[] = {255, 0, 0, 1, 2, 3, 9};
    SwapRedBlue(row, 2);
    const std::uint8_t expected[] = {0, 0, 255, 3, 2, 1, 9};
    EXPECT_EQ(0, std::memcmp(row, expected, sizeof row));
}

namespace {

struct ReadCase {
    const char* name;
    int width;
    int height;
    JpegKind kind;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class JpegReadSizes : public testing::TestWithParam<ReadCase> {};

}  // namespace

TEST_P(JpegReadSizes, StoresWhatLibjpegDecodes) {
    const ReadCase& c = GetParam();
    const Bytes jpeg = ColourJpeg(c.width, c.height, 90, c.kind);
    ScriptedShell shell;
    HDIB dib;
    CSize size;
    ASSERT_EQ(ReadJpegStream(jpeg, dib, size), 1);
    EXPECT_EQ(size, (CSize{c.width, c.height}));
    // Starting from a null handle, the new block is exactly DibBlockSize24 bytes.
    EXPECT_EQ(dib.Size(), DibBlockSize24(c.width, c.height));
    ExpectStoredAsLibjpegDecodes(dib, jpeg);
}

// 17 pixels take 51 bytes, padded to 52; 64 pixels take 192 bytes with no padding; the last case
// uses progressive scans.
INSTANTIATE_TEST_SUITE_P(Cases, JpegReadSizes,
                         testing::Values(ReadCase{"one_pixel", 1, 1, JpegKind::Baseline},
                                         ReadCase{"odd_width_padding", 17, 9, JpegKind::Baseline},
                                         ReadCase{"width_multiple_of_four", 64, 16, JpegKind::Baseline},
                                         ReadCase{"progressive", 33, 21, JpegKind::Progressive}),
                         [](const auto& info) { return std::string(info.param.name); });

// A 5 × 3 picture needs 40 + 3 × 16 = 88 bytes, which fits in 1000, so the same block at the same
// address is kept with its size, and the size passed in is overwritten.
TEST(JpegRead, ReusesALargerBlockAndHandsOutTheNewSize) {
    const Bytes jpeg = ColourJpeg(5, 3);
    HDIB dib = HDIB::Allocate(1000);
    std::memset(dib.Lock(), 0xAB, 1000);
    const std::uint8_t* address = dib.Lock();
    CSize size{640, 480};
    ASSERT_EQ(ReadJpegStream(jpeg, dib, size), 1);
    EXPECT_EQ(size, (CSize{5, 3}));
    EXPECT_EQ(dib.Lock(), address);
    EXPECT_EQ(dib.Size(), 1000u);
    ExpectStoredAsLibjpegDecodes(dib, jpeg);

    // 20 bytes cannot hold 88, so the handle ends up with a block of exactly the needed size.
    HDIB small = HDIB::Allocate(20);
    ASSERT_EQ(ReadJpegStream(jpeg, small, size), 1);
    EXPECT_EQ(small.Size(), DibBlockSize24(5, 3));
}

// Grey files give three equal bytes; CMYK files (stored inverted, as the Adobe
// marker libjpeg writes says) give red, green, blue.
TEST(JpegRead, GreyscaleAndCmykBecomeTwentyFourBitPictures) {
    struct Case {
        int components;
        std::array<std::uint8_t, 4> stored;  // every pixel
        std::array<std::uint8_t, 3> bgr;     // what each pixel becomes
    };
    const Case cases[] = {
        {1, {200}, {200, 200, 200}},
        {4, {255, 0, 0, 255}, {0, 0, 255}},        // no cyan ink, full magenta and yellow: red
        {4, {255, 255, 255, 255}, {255, 255, 255}},  // no ink: white
        {4, {255, 255, 255, 0}, {0, 0, 0}},          // full black ink
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.components);
        const Bytes jpeg =
            EncodeJpegBytes(MakeJpegPicture(8, 8, c.components, [&c](int, int, int k) { return c.stored[k]; }));
        ScriptedShell shell;
        HDIB dib;
        CSize size;
        ASSERT_EQ(ReadJpegStream(jpeg, dib, size), 1);
        EXPECT_EQ(size, (CSize{8, 8}));
        EXPECT_EQ(DibDescribe(dib.Lock()).bitCount, 24);
        for (int x = 0; x < 8; ++x) {
            // Row 3 lies inside the 8 × 8 picture; a tolerance of 1 allows for lossy coding of a
            // flat colour.
            const auto pixel = StoredPixel(dib, x, 3);
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(pixel[k], c.bgr[k], 1) << x;
            }
        }
        EXPECT_TRUE(shell.Texts().empty());
    }
}

// The fourth argument limits the block in bytes: 64 is exactly this picture's block, and 63 is one
// byte short.
TEST(JpegRead, APictureOverTheBlockLimitIsRefused) {
    const Bytes jpeg = ColourJpeg(3, 2);  // 40 + 2 × 12 = 64 bytes
    {
        ScriptedShell shell;
        HDIB dib;
        CSize size;
        EXPECT_EQ(ReadJpegStream(jpeg, dib, size, 64), 1);
    }
    ScriptedShell shell;
    HDIB dib = HDIB::Allocate(10);
    const std::uint8_t* address = dib.Lock();
    CSize size;
    // The read is refused with the message, and the caller's 10-byte block is left in place,
    // neither freed nor grown.
    EXPECT_EQ(ReadJpegStream(jpeg, dib, size, 63), 0);
    EXPECT_EQ(shell.Texts(), std::vector<std::string>{"No mem allocated"});
    EXPECT_EQ(dib.Lock(), address);
    EXPECT_EQ(dib.Size(), 10u);
}

TEST(JpegRead, ASmallFileDeclaringAHugePictureIsRefusedBeforeDecoding) {
    // 20000 × 20000 colour pixels would need 1.2 GB; the file has a few hundred bytes.
    for (JpegKind kind : {JpegKind::Baseline, JpegKind::Progressive}) {
        // A 16 × 16 file whose frame header is patched to claim 20000 × 20000.
        const Bytes jpeg = WithFrameSize(ColourJpeg(16, 16, 90, kind), 20000, 20000);
        ScriptedShell shell;
        HDIB dib;
        CSize size;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(ReadJpegStream(jpeg, dib, size), 0);
        // The time bound rules out decoding 400 million pixels before refusing.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_EQ(shell.Texts(), std::vector<std::string>{"No mem allocated"});
        // The handle passed in null stays null.
        EXPECT_TRUE(dib.IsNull());
    }
}

TEST(JpegRead, LibjpegsOwnBuffersStayWithinTheLimit) {
    // A progressive 2000 × 2000 picture: a 12 MB block, and as much again for
    // the coefficients libjpeg keeps of the whole picture.
    const Bytes jpeg = ColourJpeg(2000, 2000, 90, JpegKind::Progressive);
    // The block is 40 + 2000 × 6000 = 12,000,040 bytes.
    const std::uint64_t block = DibBlockSize24(2000, 2000);
    ScriptedShell shell;
    HDIB dib;
    CSize size;
    // Room for the block but not for libjpeg's working memory is refused, while four blocks
    // suffice; neither call shows a message.
    EXPECT_EQ(ReadJpegStream(jpeg, dib, size, block + 1000), 0);
    EXPECT_EQ(ReadJpegStream(jpeg, dib, size, 4 * block), 1);
    EXPECT_EQ(size, (CSize{2000, 2000}));
    EXPECT_TRUE(shell.Texts().empty());
}

TEST(JpegRead, AFileOfTooManyScansIsRefused) {
    const Bytes jpeg = ColourJpeg(8, 8, 90, JpegKind::ManyScans);
    // The reference decoder accepts the file, so the refusal below comes from ReadJpegStream
    // itself, and it is silent.
    ASSERT_TRUE(DecodeJpegReference(jpeg)) << "a legal file";
    ScriptedShell shell;
    HDIB dib;
    CSize size;
    EXPECT_EQ(ReadJpegStream(jpeg, dib, size), 0);
    EXPECT_TRUE(shell.Texts().empty());
}

TEST(JpegRead, DataThatIsNotJpegIsRefusedWithoutAMessage) {
    const Bytes whole = ColourJpeg(8, 8);
    // Empty data, a lone 0xFF, the start marker alone, a bitmap signature, and the first 100 bytes
    // of a valid file.
    const Bytes cases[] = {{}, {0xFF}, {0xFF, 0xD8}, {'B', 'M', 0, 0}, Bytes(whole.begin(), whole.begin() + 100)};
    for (const Bytes& bytes : cases) {
        const ExactBytes exact(bytes);
        ScriptedShell shell;
        HDIB dib;
        CSize size;
        // Each case is passed as the Span of an ExactBytes rather than as the vector itself.
        EXPECT_EQ(ReadJpegStream(exact.Span(), dib, size), 0) << bytes.size();
        EXPECT_TRUE(shell.Texts().empty());
    }
}

TEST(JpegRead, MakeBitmapColors0PreparesTheHeaderAndChecksItsArguments) {
    ScriptedShell shell;
    HDIB dib;
    // Arguments are components, width and height: three components at 3 × 2 give the same 64-byte
    // block as a decoded picture, with 24 pixel bytes at offset 20.
    ASSERT_TRUE(MakeBitmapColors0(dib, 3, 3, 2));
    EXPECT_EQ(dib.Size(), 64u);
    const DibFacts facts = DibDescribe(dib.Lock());
    EXPECT_EQ(facts.size, (CSize{3, 2}));
    EXPECT_EQ(facts.bitCount, 24);
    EXPECT_EQ(ReadLE32(dib.Lock() + 20), 24u);
    EXPECT_TRUE(shell.Texts().empty());

    HDIB untouched;
    // A zero height and a 65500 × 65500 picture fail without a message and leave the handle null;
    // a single component fails with one message.
    EXPECT_FALSE(MakeBitmapColors0(untouched, 3, 0, 2));
    EXPECT_FALSE(MakeBitmapColors0(untouched, 3, 65500, 65500));
    EXPECT_TRUE(untouched.IsNull());
    EXPECT_TRUE(shell.Texts().empty());
    EXPECT_FALSE(MakeBitmapColors0(untouched, 1, 3, 2));
    EXPECT_EQ(shell.Texts(), std::vector<std::string>{"MakeBitmapColors0: Components need to be 3"});
}

// ---- LoadJpegFile -----------------------------------------------------------------

TEST(JpegLoad, ReadsAFile) {
    TempFolder folder;
    const std::string path = folder.Path("a.jpg");
    const Bytes jpeg = ColourJpeg(6, 4);
    WriteFileBytes(path, jpeg);
    ScriptedShell shell;
    HDIB dib;
    CSize size;
    ASSERT_EQ(LoadJpegFile(path, dib, size), 1);
    EXPECT_EQ(size, (CSize{6, 4}));
    ExpectStoredAsLibjpegDecodes(dib, jpeg);
    EXPECT_TRUE(shell.Texts().empty());
}

TEST(JpegLoad, AMissingFileCannotBeOpened) {
    TempFolder folder;
    const std::string path = folder.Path("missing.jpg");
    ScriptedShell shell;
    HDIB dib;
    CSize size;
    EXPECT_EQ(LoadJpegFile(path, dib, size), 0);
    // The open message ends in a newline; the read messages further on do not.
    EXPECT_EQ(shell.Texts(), std::vector<std::string>{"can't open " + path + "\n"});
}

// A file that ends early or holds corrupt data is refused with a message naming
// it and libjpeg's reason, instead of a picture filled in with grey.
TEST(JpegLoad, DamagedFilesAreRefusedWithAMessageNamingTheFile) {
    const Bytes whole = ColourJpeg(64, 64, 90, JpegKind::Baseline);
    ASSERT_GT(whole.size(), 600u);
    const auto corrupt = [&whole] {
        Bytes bytes = whole;
        for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 40; ++i) {
            bytes[i] = 0xFF;  // marker bytes in the middle of the scan
        }
        return bytes;
    };
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"ends early", Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() * 2 / 3))},
        {"corrupt scan", corrupt()},
        {"not a JPEG", Bytes{'B', 'M', 1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.Path("damaged.jpg");
        WriteFileBytes(path, c.bytes);
        ScriptedShell shell;
        HDIB dib;
        CSize size;
        // Read from a file, even data that is not JPEG brings one message, unlike ReadJpegStream's
        // silent refusal above.
        EXPECT_EQ(LoadJpegFile(path, dib, size), 0);
        ASSERT_EQ(shell.Messages().size(), 1u);
        EXPECT_EQ(shell.Messages()[0].text, "can't read " + path);
        EXPECT_FALSE(shell.Messages()[0].reason.empty());
    }
}

// ---- writing ------------------------------------------------------------------------

TEST(JpegSave, RoundTripKeepsTheSizeAndLeavesThePictureUnchanged) {
    TempFolder folder;
    const std::string path = folder.Path("round.jpg");
    // An existing file at the path must be replaced.
    WriteFileBytes(path, Bytes{'o', 'l', 'd'});
    // Blue rises to the right, green to the top, red stays: a flip or a
    // channel exchange would be far off.
    HDIB dib = MakePicture24(13, 7, [](int x, int y, int c) {
        return static_cast<std::uint8_t>(c == 0 ? 20 + 15 * x : c == 1 ? 30 + 30 * y : 128);
    });
    // A copy taken before saving, to show that SaveJpegFile leaves the picture's bytes as they
    // were.
    const HDIB before = DuplicateDib(dib);
    ScriptedShell shell;
    ASSERT_EQ(SaveJpegFile(path, dib, 90), 1);
    EXPECT_EQ(0, std::memcmp(dib.Lock(), before.Lock(), dib.Size()));
    // Only the target remains in the folder; no second file is left beside it.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"round.jpg"});

    HDIB back;
    CSize size;
    ASSERT_EQ(LoadJpegFile(path, back, size), 1);
    EXPECT_EQ(size, (CSize{13, 7}));
    // Lossy, but close.
    double error = 0;
    for (int row = 0; row < 7; ++row) {
        for (int x = 0; x < 13; ++x) {
            for (int c = 0; c < 3; ++c) {
                error += std::abs(StoredPixel(back, x, row)[c] - StoredPixel(dib, x, row)[c]);
            }
        }
    }
    // The mean absolute difference per channel over 13 × 7 × 3 samples must stay under 8.
    EXPECT_LT(error / (13 * 7 * 3), 8.0);
    EXPECT_TRUE(shell.Texts().empty());
}

TEST(JpegSave, WritesBaselineAtTheGivenQuality) {
    TempFolder folder;
    HDIB dib = MakeNoisePicture24(16, 16);
    ScriptedShell shell;
    ASSERT_EQ(SaveJpegFile(folder.Path("q90.jpg"), dib, 90), 1);
    ASSERT_EQ(SaveJpegFile(folder.Path("q20.jpg"), dib, 20), 1);
    const Bytes q90 = ReadFileBytes(folder.Path("q90.jpg"));
    const Bytes q20 = ReadFileBytes(folder.Path("q20.jpg"));
    // Noise costs more bytes at a higher quality, so this shows the quality argument reaches the
    // encoder.
    EXPECT_GT(q90.size(), q20.size());
    // A baseline frame header (SOF0), no progressive one (SOF2).
    auto has = [](const Bytes& b, std::uint8_t marker) {
        // Any 0xFF byte followed by the marker code counts as a match.
        for (std::size_t i = 0; i + 1 < b.size(); ++i) {
            if (b[i] == 0xFF && b[i + 1] == marker) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(has(q90, 0xC0));
    EXPECT_FALSE(has(q90, 0xC2));
}

TEST(JpegSave, ANullHandleWritesNothing) {
    TempFolder folder;
    ScriptedShell shell;
    HDIB none;
    // A null handle returns 0, creates no file and shows nothing.
    EXPECT_EQ(SaveJpegFile(folder.Path("none.jpg"), none, 90), 0);
    EXPECT_TRUE(folder.Names().empty());
    EXPECT_TRUE(shell.Texts().empty());
}

TEST(JpegSave, AFileThatCannotBeCreatedIsReported) {
    TempFolder folder;
    // The subfolder does not exist, so the file cannot be created.
    const std::string path = folder.Path("missing/out.jpg");
    HDIB dib = MakeNoisePicture24(4, 4);
    ScriptedShell shell;
    EXPECT_EQ(SaveJpegFile(path, dib, 90), 0);
    EXPECT_EQ(shell.Texts(), std::vector<std::string>{"can't open " + path + "\n"});
}

TEST(JpegSave, AFatalEncodingErrorIsReportedAndKeepsTheOldFileAndThePicture) {
    TempFolder folder;
    const std::string path = folder.Path("keep.jpg");
    WriteFileBytes(path, Bytes{'o', 'l', 'd'});
    // 70000 pixels exceed the 65535 that a JPEG frame can declare.
    HDIB dib = MakeNoisePicture24(70000, 1);  // wider than a JPEG can be
    const HDIB before = DuplicateDib(dib);
    ScriptedShell shell;
    EXPECT_EQ(SaveJpegFile(path, dib, 90), 0);
    EXPECT_EQ(shell.Texts(), std::vector<std::string>{path + " failed to process."});
    // The old three bytes survive, and no other file appears in the folder.
    EXPECT_EQ(ReadFileBytes(path), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"keep.jpg"});
    EXPECT_EQ(0, std::memcmp(dib.Lock(), before.Lock(), dib.Size()));
}

TEST(JpegSave, APictureOfAnotherFormIsDeclined) {
    TempFolder folder;
    const std::string path = folder.Path("declined.jpg");
    HDIB eightBit = MakeNoisePicture24(4, 4);
    // The bit count at offset 14 is set to 8 while the pixel data stays 24-bit.
    WriteLE16(eightBit.Lock() + 14, 8);
    HDIB tooShort = MakeNoisePicture24(4, 4);
    // The height at offset 8 is set to 5, one row more than the picture was made with.
    WriteLE32(tooShort.Lock() + 8, 5);
    for (HDIB* dib : {&eightBit, &tooShort}) {
        ScriptedShell shell;
        EXPECT_EQ(SaveJpegFile(path, *dib, 90), 0);
        // Both are declined with the same message as a failed encode, and no file is created.
        EXPECT_EQ(shell.Texts(), std::vector<std::string>{path + " failed to process."});
        EXPECT_TRUE(folder.Names().empty());
    }
}
