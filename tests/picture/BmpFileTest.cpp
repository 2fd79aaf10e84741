/*
 * These tests build bitmap files byte by byte with MakeBmp, spoil single fields, and feed the
 * results to ReadBmpStream through an exact-size copy, so any read past the end is caught. Every
 * accepted file must come back as a 24-bit, bottom-up block with a 40-byte header, which
 * ExpectPlain24Header checks, with colour-table indices and 16- or 32-bit channels turned into
 * blue, green and red bytes. Refused files, fed through LoadBmpFile from a temporary folder, must
 * leave the handle and the size untouched and report through ScriptedShell. SaveBmpFile and
 * WriteBmpStream are checked for the exact file layout, for round trips, and for failures that
 * keep an old file.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "picture/BmpFile.h"
#include "platform/ByteOrder.h"
#include "support/ScriptedShell.h"
#include "support/TestFiles.h"
#include "support/TestPictures.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Bgr = std::array<std::uint8_t, 3>;

// The parts of a bitmap file; MakeBmp lays them out with consistent offsets
// and sizes, and the tests then spoil single fields.
struct BmpParts {
    // A header size of 40 selects the information-header layout in MakeBmp. A size of 12 selects
    // the core layout with 16-bit width, height, planes and bit count. Other sizes use the 40-byte
    // fields and leave the rest zero.
    std::uint32_t headerSize = 40;
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    std::int32_t xResolution = 0;
    std::int32_t yResolution = 0;
    // Masks are written inside the header from byte 40 when the header is at least 52 bytes long.
    // Otherwise they follow the header, ahead of the colour table.
    std::vector<std::uint32_t> masks{};  // red, green, blue: inside a longer header, behind a 40-byte one
    Bytes table{};                       // colour-table bytes
    Bytes rows{};                        // pixel rows as stored
};

// Offsets in a whole file.
constexpr std::size_t kFileSizeAt = 2;
// These offsets are positions of fields in the whole file: the 14-byte file header comes first,
// and the information header's fields are counted from kHeaderAt.
constexpr std::size_t kPixelOffsetAt = 10;
constexpr std::size_t kHeaderAt = 14;
constexpr std::size_t kWidthAt = kHeaderAt + 4;
constexpr std::size_t kHeightAt = kHeaderAt + 8;
constexpr std::size_t kPlanesAt = kHeaderAt + 12;
constexpr std::size_t kBitCountAt = kHeaderAt + 14;
constexpr std::size_t kCompressionAt = kHeaderAt + 16;
constexpr std::size_t kImageSizeAt = kHeaderAt + 20;
constexpr std::size_t kColorsUsedAt = kHeaderAt + 32;

// The pixel offset is computed as 14 plus the header, the masks behind it and the table, and the
// file-size field as that offset plus the rows. The image-size field is set to the byte count of
// the rows, so an unspoiled file agrees with itself everywhere.
Bytes MakeBmp(const BmpParts& p) {
    Bytes header(p.headerSize, 0);
    std::uint8_t* h = header.data();
    WriteLE32(h, p.headerSize);
    if (p.headerSize == 12) {
        // The core form stores width and height as 16 bits, so values outside that range are
        // truncated by the cast.
        WriteLE16(h + 4, static_cast<std::uint16_t>(p.width));
        WriteLE16(h + 6, static_cast<std::uint16_t>(p.height));
        WriteLE16(h + 8, 1);
        WriteLE16(h + 10, p.bitCount);
    } else {
        WriteLE32(h + 4, static_cast<std::uint32_t>(p.width));
        WriteLE32(h + 8, static_cast<std::uint32_t>(p.height));
        WriteLE16(h + 12, 1);
        WriteLE16(h + 14, p.bitCount);
        WriteLE32(h + 16, p.compression);
        WriteLE32(h + 20, static_cast<std::uint32_t>(p.rows.size()));
        WriteLE32(h + 24, static_cast<std::uint32_t>(p.xResolution));
        WriteLE32(h + 28, static_cast<std::uint32_t>(p.yResolution));
        WriteLE32(h + 32, p.colorsUsed);
    }
    Bytes masksBehind;
    for (std::size_t i = 0; i < p.masks.size(); ++i) {
        if (p.headerSize >= 52) {
            // With a 52-byte header the three masks fill bytes 40 to 51. Longer headers leave
            // their remaining bytes zero.
            WriteLE32(h + 40 + 4 * i, p.masks[i]);
        } else {
            masksBehind.resize(masksBehind.size() + 4);
            WriteLE32(masksBehind.data() + masksBehind.size() - 4, p.masks[i]);
        }
    }
    // The first 14 bytes are the file header: the signature, the file size, four reserved bytes
    // that stay zero, and the pixel offset.
    Bytes file(14, 0);
    file[0] = 'B';
    file[1] = 'M';
    const std::size_t offset = 14 + header.size() + masksBehind.size() + p.table.size();
    WriteLE32(file.data() + kFileSizeAt, static_cast<std::uint32_t>(offset + p.rows.size()));
    WriteLE32(file.data() + kPixelOffsetAt, static_cast<std::uint32_t>(offset));
    // std::as_const makes all four pointers const Bytes*, so the braced list has a single element
    // type to iterate.
    for (const Bytes* part : {&std::as_const(header), &std::as_const(masksBehind), &p.table, &p.rows}) {
        file.insert(file.end(), part->begin(), part->end());
    }
    return file;
}

// Rows of the given bytes, each padded with `pad` to `rowBytes`.
Bytes Rows(std::size_t rowBytes, const std::vector<Bytes>& rows, std::uint8_t pad = 0) {
    // Rows are kept in the order given, which is the stored order. For a positive height that
    // means the bottom row first.
    Bytes out;
    for (const Bytes& row : rows) {
        Bytes padded = row;
        padded.resize(rowBytes, pad);
        out.insert(out.end(), padded.begin(), padded.end());
    }
    return out;
}

// A colour table of `count` entries of 4 (or 3) bytes: entry i is blue i, green 255 − i, red i / 2.
Bytes RampTable(int count, int entryBytes = 4) {
    // Ramp(i) gives the same three bytes as entry i, so a pixel with index i must read back as
    // Ramp(i). An entryBytes of 3 builds the table layout used with the core header.
    Bytes table;
    for (int i = 0; i < count; ++i) {
        table.push_back(static_cast<std::uint8_t>(i));
        table.push_back(static_cast<std::uint8_t>(255 - i));
        table.push_back(static_cast<std::uint8_t>(i / 2));
        if (entryBytes == 4) {
            table.push_back(0);
        }
    }
    return table;
}

Bgr Ramp(int i) {
    return {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i / 2)};
}

void Put32(Bytes& file, std::size_t at, std::uint32_t value) {
    // Put32 and Put16 overwrite one little-endian field in place. This is how each refused case
    // spoils a single field of an otherwise valid file.
    WriteLE32(file.data() + at, value);
}

void Put16(Bytes& file, std::size_t at, std::uint16_t value) {
    WriteLE16(file.data() + at, value);
}

struct ReadResult {
    bool ok = false;
    HDIB dib;
    DibFacts facts;
};

// ReadBmpStream over an exact copy of `file`, so that a read past its end is caught.
ReadResult Read(const Bytes& file, HDIB dib = {}, std::uint64_t limit = kMaxPictureBlockBytes) {
    // A handle passed in lets the tests check whether a block is reused. The limit defaults to the
    // real block limit and is lowered in the size-limit tests.
    const ExactBytes exact(file);
    ReadResult r;
    r.dib = std::move(dib);
    r.ok = ReadBmpStream(exact.Span(), r.dib, r.facts, limit);
    return r;
}

// A valid 24-bit file w × h whose pixel (x, row) is (x, row, 7).
Bytes Plain24(int w, int h) {
    // DibRowBytes takes a width in bits. For w = 3 that is 72 bits, padded to a 12-byte row, and
    // for w = 1 it is a 4-byte row.
    std::vector<Bytes> rows;
    for (int y = 0; y < h; ++y) {
        Bytes row;
        for (int x = 0; x < w; ++x) {
            row.insert(row.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7});
        }
        rows.push_back(row);
    }
    return MakeBmp({.width = w, .height = h, .rows = Rows(static_cast<std::size_t>(DibRowBytes(24LL * w)), rows)});
}

// A valid 8-bit file w × 1 with pixel x of index x % count, `count` colours used.
Bytes Plain8(int w, int count) {
    // The file declares exactly `count` colours, so every index x % count stays inside its table.
    Bytes row;
    for (int x = 0; x < w; ++x) {
        row.push_back(static_cast<std::uint8_t>(x % count));
    }
    return MakeBmp({.width = w,
                    .bitCount = 8,
                    .colorsUsed = static_cast<std::uint32_t>(count),
                    .table = RampTable(count),
                    .rows = Rows(static_cast<std::size_t>(DibRowBytes(8LL * w)), {row})});
}

// A valid 16-bit 5-6-5 file with one pixel.
Bytes Plain565() {
    // With compression 3 and a 40-byte header, the three masks sit right behind the header at file
    // offsets 54, 58 and 62, and the rows start at 66. The refused cases spoil the masks at these
    // offsets. The single pixel 0xFFFF reads as white.
    return MakeBmp({.bitCount = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F}, .rows = {0xFF, 0xFF, 0, 0}});
}

void ExpectPlain24Header(const ReadResult& r, int w, int h) {
    ASSERT_TRUE(r.ok);
    // The header fields of the result are checked: size 40, planes 1, bit count 24, compression 0,
    // an image size of h rows of 24-bit width, and no colours used.
    const std::uint8_t* header = r.dib.Lock();
    EXPECT_EQ(ReadLE32(header), 40u);
    EXPECT_EQ(ReadLE32Signed(header + 4), w);
    EXPECT_EQ(ReadLE32Signed(header + 8), h);
    EXPECT_EQ(ReadLE16(header + 12), 1);
    EXPECT_EQ(ReadLE16(header + 14), 24);
    EXPECT_EQ(ReadLE32(header + 16), 0u);
    EXPECT_EQ(ReadLE32(header + 20), static_cast<std::uint32_t>(h * DibRowBytes(24LL * w)));
    EXPECT_EQ(ReadLE32(header + 32), 0u);
    EXPECT_TRUE(r.facts.isInfoHeader);
    EXPECT_EQ(r.facts.size, (CSize{w, h}));
    EXPECT_EQ(r.facts.bitCount, 24);
    EXPECT_EQ(r.facts.colorCount, 0u);
    EXPECT_EQ(r.facts.colorTableBytes, 0);
    // The check is only a lower bound, because a reused block may be larger than the picture
    // needs.
    EXPECT_GE(r.dib.Size(), DibBlockSize24(w, h));
}

}  // namespace

// ---- colour-table pictures -------------------------------------------------

TEST(BmpRead, EightBitWithNoColoursUsedCountHasAFullTable) {
    // With no colours-used count, an 8-bit file has a 256-entry table, so the rows start 1024
    // bytes after the header. The fourth row byte is padding.
    const Bytes file = MakeBmp({.width = 3, .bitCount = 8, .table = RampTable(256), .rows = {0, 255, 128, 0}});
    EXPECT_EQ(ReadLE32(file.data() + kPixelOffsetAt), 14u + 40 + 1024);
    const ReadResult r = Read(file);
    ExpectPlain24Header(r, 3, 1);
    EXPECT_EQ(StoredPixel(r.dib, 0, 0), Ramp(0));
    EXPECT_EQ(StoredPixel(r.dib, 1, 0), Ramp(255));
    EXPECT_EQ(StoredPixel(r.dib, 2, 0), Ramp(128));
}

TEST(BmpRead, EightBitWithSixteenColoursUsedHasRowsSixtyFourBytesBehindTheHeader) {
    const Bytes file =
        MakeBmp({.width = 2, .bitCount = 8, .colorsUsed = 16, .table = RampTable(16), .rows = {15, 3, 0, 0}});
    // Sixteen colours used means 16 four-byte entries, so the table is 64 bytes.
    EXPECT_EQ(ReadLE32(file.data() + kPixelOffsetAt), 14u + 40 + 64);
    const ReadResult r = Read(file);
    ExpectPlain24Header(r, 2, 1);
    EXPECT_EQ(StoredPixel(r.dib, 0, 0), Ramp(15));
    EXPECT_EQ(StoredPixel(r.dib, 1, 0), Ramp(3));
}

TEST(BmpRead, OneBitTenPixelsWideUsesTwoBytesOfEachFourByteRow) {
    // Pixels 1 0 1 1 0 0 1 1 | 0 1, then six unused bits set to 1.
    const Bytes rows = {0b10110011, 0b01111111, 0xFF, 0xFF, 0b01000000, 0b10000000, 0, 0};
    const Bytes file = MakeBmp({.width = 10, .height = 2, .bitCount = 1, .table = RampTable(2), .rows = rows});
    const ReadResult r = Read(file);
    ExpectPlain24Header(r, 10, 2);
    const int bottom[] = {1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    const int top[] = {0, 1, 0, 0, 0, 0, 0, 0, 1, 0};
    for (int x = 0; x < 10; ++x) {
        // Row 0 of the result is the first stored row, because the height is positive.
        EXPECT_EQ(StoredPixel(r.dib, x, 0), Ramp(bottom[x])) << x;
        EXPECT_EQ(StoredPixel(r.dib, x, 1), Ramp(top[x])) << x;
    }
}

TEST(BmpRead, FourBitThreePixelsWideTakesHighLowHigh) {
    // 0x1A gives index 1 and then 10, and 0x5F gives 5, so the high nibble comes first. The low
    // nibble F lies beyond the width and is not used.
    const Bytes file = MakeBmp({.width = 3, .bitCount = 4, .table = RampTable(16), .rows = {0x1A, 0x5F, 0, 0}});
    const ReadResult r = Read(file);
    ExpectPlain24Header(r, 3, 1);
    EXPECT_EQ(StoredPixel(r.dib, 0, 0), Ramp(1));
    EXPECT_EQ(StoredPixel(r.dib, 1, 0), Ramp(10));
    EXPECT_EQ(StoredPixel(r.dib, 2, 0), Ramp(5));
}

TEST(BmpRead, CoreHeaderEightBitBecomesTwentyFourBitWithTheInformationHeader) {
    const Bytes file =
        MakeBmp({.headerSize = 12, .width = 2, .height = 2, .bitCount = 8, .table = RampTable(256, 3), .rows = {7, 9, 0, 0, 200, 1, 0, 0}});
    const ReadResult r = Read(file);
    ExpectPlain24Header(r, 2, 2);
    EXPECT_EQ(StoredPixel(r.dib, 0, 0), Ramp(7));
    EXPECT_EQ(StoredPixel(r.dib, 1, 0), Ramp(9));
    EXPECT_EQ(StoredPixel(r.dib, 0, 1), Ramp(200));
    EXPECT_EQ(StoredPixel(r.dib, 1, 1), Ramp(1));
}

TEST(BmpRead, CoreHeaderWithAShortTableTakesTheEntriesBeforeThePixelRows) {
    // The table has only three 3-byte entries, ending where the pixel offset says the rows begin.
    // The indices 2 and 1 must come from those entries.
    const Bytes file = MakeBmp({.headerSize = 12, .width = 2, .bitCount = 8, .table = RampTable(3, 3), .rows = {2, 1, 0, 0}});
    const ReadResult r = Read(file);
    ExpectPlain24Header(r, 2, 1);
    EXPECT_EQ(StoredPixel(r.dib, 0, 0), Ramp(2));
    EXPECT_EQ(StoredPixel(r.dib, 1, 0), Ramp(1));
}

TEST(BmpRead, PixelRowsStartAtTheFileHeadersOffset) {
    Bytes file = MakeBmp({.width = 2, .bitCount = 8, .colorsUsed = 2, .table = RampTable(2), .rows = {1, 0, 0, 0}});
    // Eight bytes of something else between the colour table and the rows.
    file.insert(file.begin() + 14 + 40 + 8, 8, 0xEE);
    Put32(file, kPixelOffsetAt, 14 + 40 + 8 + 8);
    Put32(file, kFileSizeAt, static_cast<std::uint32_t>(file.size()));
    const ReadResult r = Read(file);
    ExpectPlain24Header(r, 2, 1);
    EXPECT_EQ(StoredPixel(r.dib, 0, 0), Ramp(1));
    EXPECT_EQ(StoredPixel(r.dib, 1, 0), Ramp(0));
}

TEST(BmpRead, TwentyFourBitComesBackByteForByteAsStored) {
    // Row padding of 0xAA and the resolutions 2835 must also survive, because the whole block is
    // compared with the file after its 14-byte header.
    const Bytes rows = Rows(12, {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11, 12, 13, 14, 15, 16, 17, 18}}, 0xAA);
    const Bytes file =
        MakeBmp({.width = 3, .height = 2, .xResolution = 2835, .yResolution = 2835, .rows = rows});
    const ReadResult r = Read(file);
    ExpectPlain24Header(r, 3, 2);
    ASSERT_EQ(r.dib.Size(), file.size() - 14);
    EXPECT_EQ(0, std::memcmp(r.dib.Lock(), file.data() + 14, file.size() - 14));
}

// The file's length decides, not its file-size field; rows cut short stay refused (BmpRefused).
TEST(BmpRead, TheFileSizeFieldIsNotRead) {
    const Bytes rows = Rows(12, {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11, 12, 13, 14, 15, 16, 17, 18}}, 0);
    const Bytes file = MakeBmp({.width = 3, .height = 2, .rows = rows});
    // A size field of zero, one that is too large, and the largest possible value are all accepted
    // alike.
    for (const std::uint32_t field : {0u, static_cast<std::uint32_t>(file.size() + 2), 0xFFFFFFFFu}) {
        SCOPED_TRACE(field);
        Bytes changed = file;
        Put32(changed, kFileSizeAt, field);
        const ReadResult r = Read(changed);
        ExpectPlain24Header(r, 3, 2);
        EXPECT_EQ(0, std::memcmp(DibPixels(r.dib.Lock(), 0), rows.data(), rows.size()));
    }
}

// ---- 16- and 32-bit pictures -------------------------------------------------

namespace {

// Pixels are given as whole values, and each one is written as bitCount / 8 little-endian bytes.
// Expected colours are listed as blue, green, red.
struct DirectCase {
    const char* name;
    std::uint32_t headerSize;
    std::uint16_t bitCount;
    std::uint32_t compression;
    std::vector<std::uint32_t> masks;
    std::vector<std::uint32_t> pixels;
    std::vector<Bgr> expected;
};

// gtest prints the case by its name instead of its bytes, both in failure messages and in
// parameter names.
void PrintTo(const DirectCase& c, std::ostream* os) {
    *os << c.name;
}

class BmpDirectColour : public testing::TestWithParam<DirectCase> {};

}  // namespace

TEST_P(BmpDirectColour, ScalesEachChannelToEightBits) {
    const DirectCase& c = GetParam();
    Bytes row;
    for (std::uint32_t pixel : c.pixels) {
        // Bytes are written least significant first, so 0x8410 is stored as 10 84.
        for (int b = 0; b < c.bitCount / 8; ++b) {
            row.push_back(static_cast<std::uint8_t>(pixel >> (8 * b)));
        }
    }
    const int width = static_cast<int>(c.pixels.size());
    // No table is given, so the rows directly follow the header and any masks stored behind it.
    const Bytes file = MakeBmp({.headerSize = c.headerSize,
                                .width = width,
                                .bitCount = c.bitCount,
                                .compression = c.compression,
                                .masks = c.masks,
                                .rows = Rows(static_cast<std::size_t>(DibRowBytes(std::int64_t{c.bitCount} * width)), {row})});
    const ReadResult r = Read(file);
    // Whatever the input depth, the result must be a 24-bit block.
    ExpectPlain24Header(r, width, 1);
    for (int x = 0; x < width; ++x) {
        EXPECT_EQ(StoredPixel(r.dib, x, 0), c.expected[x]) << "pixel " << x;
    }
}

// Expected bytes are blue, green, red; a channel of n bits goes to round(v × 255 / (2^n − 1)).
INSTANTIATE_TEST_SUITE_P(
    Cases, BmpDirectColour,
    testing::Values(
        DirectCase{"rgb555", 40, 16, 0, {},
                   {0x7FFF, 0x7C00, 0x03E0, 0x001F, 0x4210, 0x8000, 0x0421},
                   {{255, 255, 255}, {0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {132, 132, 132}, {0, 0, 0}, {8, 8, 8}}},
        DirectCase{"rgb565", 40, 16, 3, {0xF800, 0x07E0, 0x001F},
                   {0xF800, 0x07E0, 0x001F, 0x0020, 0x8410, 0xFFFF},
                   {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {0, 4, 0}, {132, 130, 132}, {255, 255, 255}}},
        DirectCase{"rgb565_in_56_byte_header", 56, 16, 3, {0xF800, 0x07E0, 0x001F}, {0x8410}, {{132, 130, 132}}},
        DirectCase{"rgb444_in_124_byte_header", 124, 16, 3, {0x0F00, 0x00F0, 0x000F}, {0xF123, 0x0FFF}, {{51, 34, 17}, {255, 255, 255}}},
        DirectCase{"bgrx32", 40, 32, 0, {}, {0xFF112233, 0x00FFFFFF}, {{0x33, 0x22, 0x11}, {255, 255, 255}}},
        DirectCase{"xbgr32_bit_fields", 40, 32, 3, {0x000000FF, 0x0000FF00, 0x00FF0000}, {0x00112233}, {{0x11, 0x22, 0x33}}},
        DirectCase{"rgbx32_in_52_byte_header", 52, 32, 3, {0xFF000000, 0x00FF0000, 0x0000FF00}, {0x112233FF}, {{0x33, 0x22, 0x11}}},
        DirectCase{"rgb10_10_10", 108, 32, 3, {0x3FF00000, 0x000FFC00, 0x000003FF},
                   {0x3FFFFFFF, 0x20080200, 0x00100401},
                   {{255, 255, 255}, {128, 128, 128}, {0, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- longer information headers, top-down pictures ---------------------------

namespace {

// The parameter is the header size. For every size, the colour table must start right behind the
// whole header.
class BmpLongerHeader : public testing::TestWithParam<std::uint32_t> {};

}  // namespace

TEST_P(BmpLongerHeader, IsReadLikeTheFortyByteFormWithTheTableBehindTheWholeHeader) {
    // With 252 colours used, the table holds exactly 252 entries, and index 251 is its last one.
    const Bytes file = MakeBmp({.headerSize = GetParam(),
                                .width = 3,
                                .bitCount = 8,
                                .colorsUsed = 252,
                                .table = RampTable(252),
                                .rows = {251, 0, 100, 0}});
    const ReadResult r = Read(file);
    ExpectPlain24Header(r, 3, 1);
    EXPECT_EQ(StoredPixel(r.dib, 0, 0), Ramp(251));
    EXPECT_EQ(StoredPixel(r.dib, 1, 0), Ramp(0));
    EXPECT_EQ(StoredPixel(r.dib, 2, 0), Ramp(100));
}

// The sizes 40, 52, 56, 108 and 124 are those MakeBmp lays out with masks inside the header.
INSTANTIATE_TEST_SUITE_P(HeaderSizes, BmpLongerHeader, testing::Values(40u, 52u, 56u, 108u, 124u));

TEST(BmpRead, TopDownPicturesAreTurnedBottomUp) {
    for (std::uint16_t bitCount : {8, 24}) {
        SCOPED_TRACE(bitCount);
        // Stored rows, first the top one: pixel values 1, 2, 3.
        const Bytes rows = bitCount == 8 ? Rows(4, {{1}, {2}, {3}}) : Rows(4, {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}});
        // A height of −3 marks the rows as stored top first. The result must report a positive
        // height of 3.
        const Bytes file = MakeBmp({.height = -3, .bitCount = bitCount, .table = bitCount == 8 ? RampTable(256) : Bytes{}, .rows = rows});
        const ReadResult r = Read(file);
        ExpectPlain24Header(r, 1, 3);
        for (int row = 0; row < 3; ++row) {
            // The result is bottom-up, so its row 0 holds the last stored row, value 3, and row 2
            // holds value 1.
            const std::uint8_t v = static_cast<std::uint8_t>(3 - row);
            const Bgr expected = bitCount == 8 ? Ramp(v) : Bgr{v, v, v};
            EXPECT_EQ(StoredPixel(r.dib, 0, row), expected) << row;
        }
    }
}

// ---- block reuse and the size limit -------------------------------------------

TEST(BmpRead, ReusesABlockLargeEnoughAndReplacesASmallerOne) {
    // Five pixels at 24 bits make 15 bytes, padded to 16. Adding the 40-byte header gives the
    // 56-byte block.
    const Bytes file = Plain8(5, 4);  // 40 + 16 bytes as a 24-bit picture
    HDIB large = HDIB::Allocate(1000);
    std::memset(large.Lock(), 0xAB, 1000);
    const std::uint8_t* address = large.Lock();
    const ReadResult reused = Read(file, std::move(large));
    ExpectPlain24Header(reused, 5, 1);
    // The large block keeps its address and its size of 1000. Only the first 56 bytes are
    // rewritten.
    EXPECT_EQ(reused.dib.Lock(), address);
    EXPECT_EQ(reused.dib.Size(), 1000u);
    EXPECT_EQ(StoredPixel(reused.dib, 4, 0), Ramp(0));
    // Byte 40 + 15 is the row's padding byte, which is cleared even though it was 0xAB before.
    EXPECT_EQ(reused.dib.Lock()[40 + 15], 0) << "row padding cleared";
    EXPECT_EQ(reused.dib.Lock()[56], 0xAB) << "slack behind the picture untouched";

    // A 55-byte block is one byte short, so it is replaced by a block of exactly 56 bytes holding
    // the same picture as the reused one.
    const ReadResult replaced = Read(file, HDIB::Allocate(55));
    ExpectPlain24Header(replaced, 5, 1);
    EXPECT_EQ(replaced.dib.Size(), 56u);
    EXPECT_EQ(0, std::memcmp(replaced.dib.Lock(), reused.dib.Lock(), 56));
}

TEST(BmpRead, APictureOverTheBlockLimitIsRefusedBeforeAllocating) {
    // Two pixels make 6 bytes, padded to 8. Three rows plus the 40-byte header make 64 bytes.
    const Bytes file = Plain24(2, 3);  // a 24-bit block of 40 + 3 × 8 = 64 bytes
    EXPECT_TRUE(Read(file, {}, 64).ok);
    HDIB small = HDIB::Allocate(10);
    const std::uint8_t* address = small.Lock();
    // One byte under the block size, the picture is refused, and the passed handle keeps its
    // address and its size of 10.
    const ReadResult refused = Read(file, std::move(small), 63);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.dib.Lock(), address);
    EXPECT_EQ(refused.dib.Size(), 10u);
}

TEST(BmpRead, TheDefaultLimitRefusesAOneBitFileThatWouldExpandBeyondOneGibibyte) {
    // 32768 × 10923 at 1 bit: 45 MB of rows present in the file, but a 24-bit
    // block of 40 + 10923 × 98304 bytes, just over 1 GiB.
    const int width = 32768;
    const int height = 10923;
    BmpParts parts{.width = width, .height = height, .bitCount = 1, .table = RampTable(2)};
    // Each one-bit row is 32768 / 8 = 4096 bytes, already a multiple of 4, so no padding is
    // needed.
    parts.rows.assign(static_cast<std::size_t>(height) * (width / 8), 0);
    const Bytes file = MakeBmp(parts);
    // These two checks pin the limit between the two heights: 40 + 10923 × 98304 bytes exceeds it,
    // while 40 + 10922 × 98304 bytes does not.
    ASSERT_GT(DibBlockSize24(width, height), kMaxPictureBlockBytes);
    ASSERT_LE(DibBlockSize24(width, height - 1), kMaxPictureBlockBytes);
    EXPECT_FALSE(Read(file).ok);
}

// ---- files refused --------------------------------------------------------------

namespace {

struct RefusedCase {
    const char* name;
    std::function<Bytes()> make;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class BmpRefused : public testing::TestWithParam<RefusedCase> {};

}  // namespace

// Each refused file is written to a temporary folder and loaded over a picture that already
// exists.
TEST_P(BmpRefused, WithTheMessageAndTheHandleLeftAsItWas) {
    TempFolder folder;
    const std::string path = folder.Path("refused.bmp");
    WriteFileBytes(path, GetParam().make());
    ScriptedShell shell;
    HDIB dib = MakeNoisePicture24(3, 2);
    const HDIB before = DuplicateDib(dib);
    const std::uint8_t* address = dib.Lock();
    // Setting the size to −7 × −7 shows whether a refused load writes to it.
    CSize size{-7, -7};
    // A failed load returns 0 and reports one message with the designed text and the path.
    EXPECT_EQ(LoadBmpFile(path, dib, size), 0);
    EXPECT_EQ(shell.Texts(), std::vector<std::string>{"Failed to read 2: " + path});
    EXPECT_FALSE(shell.Messages()[0].reason.empty());  // the reason goes with the designed text
    EXPECT_EQ(size, (CSize{-7, -7}));
    // The handle keeps its block, its size and every byte it held before.
    ASSERT_EQ(dib.Lock(), address);
    ASSERT_EQ(dib.Size(), before.Size());
    EXPECT_EQ(0, std::memcmp(dib.Lock(), before.Lock(), dib.Size()));

    // Loading into an empty handle must leave it empty and report the same message.
    HDIB none;
    shell.Clear();
    EXPECT_EQ(LoadBmpFile(path, none, size), 0);
    EXPECT_EQ(shell.Texts(), std::vector<std::string>{"Failed to read 2: " + path});
    EXPECT_TRUE(none.IsNull());
}

namespace {

// `file` with one change.
Bytes With(Bytes file, const std::function<void(Bytes&)>& change) {
    // `file` is taken by value, so each case changes its own copy of the valid file.
    change(file);
    return file;
}

// The first `length` bytes of `file`, its file-size field saying so, so that
// the cut is found by the check it is meant for.
Bytes Cut(Bytes file, std::size_t length) {
    // A cut shorter than 6 bytes cannot hold the size field, so that field is left out.
    file.resize(length);
    if (length >= kFileSizeAt + 4) {
        Put32(file, kFileSizeAt, static_cast<std::uint32_t>(length));
    }
    return file;
}

// Every case starts from a valid file and changes one thing: a cut, a header size, a pixel offset,
// a table or colour count, a dimension, the planes, the bit count, the compression, or a mask.
const RefusedCase kRefusedCases[] = {
    {"empty", [] { return Bytes{}; }},
    {"shorter_than_the_file_header", [] { return Cut(Plain24(1, 1), 13); }},
    {"file_header_only", [] { return Cut(Plain24(1, 1), 14); }},
    {"not_BM", [] { return With(Plain24(1, 1), [](Bytes& f) { f[0] = 'X'; }); }},
    {"header_cut_short", [] { return Cut(Plain24(1, 1), 14 + 30); }},
    {"header_size_0", [] { return With(Plain24(1, 1), [](Bytes& f) { Put32(f, kHeaderAt, 0); }); }},
    {"header_size_16", [] { return With(Plain24(1, 1), [](Bytes& f) { Put32(f, kHeaderAt, 16); }); }},
    {"header_size_64", [] { return With(Plain24(1, 1), [](Bytes& f) { Put32(f, kHeaderAt, 64); }); }},
    {"header_size_huge", [] { return With(Plain24(1, 1), [](Bytes& f) { Put32(f, kHeaderAt, 0xFFFFFFFF); }); }},
    {"colour_table_cut_short", [] { return Cut(Plain8(4, 256), 14 + 40 + 100); }},
    {"pixel_rows_cut_short", [] { const Bytes f = Plain24(3, 2); return Cut(f, f.size() - 1); }},
    {"core_pixel_rows_cut_short",
     [] {
         // A 2 × 2 core file at 24 bits has 8-byte rows, 16 bytes in all. Removing the last byte
         // leaves the final row short.
         const Bytes f = MakeBmp({.headerSize = 12, .width = 2, .height = 2, .bitCount = 24, .rows = Bytes(16, 1)});
         return Cut(f, f.size() - 1);
     }},
    {"image_size_field_beyond_the_pixel_rows", [] { return With(Plain24(1, 1), [](Bytes& f) { Put32(f, kImageSizeAt, 5); }); }},
    {"pixel_offset_inside_the_header", [] { return With(Plain24(1, 1), [](Bytes& f) { Put32(f, kPixelOffsetAt, 14 + 20); }); }},
    {"pixel_offset_inside_the_masks", [] { return With(Plain565(), [](Bytes& f) { Put32(f, kPixelOffsetAt, 14 + 40 + 8); }); }},
    {"pixel_offset_past_the_end",
     [] { return With(Plain24(1, 1), [](Bytes& f) { Put32(f, kPixelOffsetAt, static_cast<std::uint32_t>(f.size() + 4)); }); }},
    {"masks_cut_short", [] { return Cut(Plain565(), 14 + 40 + 6); }},
    {"one_bit_colours_used_3", [] { return With(Plain8(1, 2), [](Bytes& f) { Put16(f, kBitCountAt, 1); Put32(f, kColorsUsedAt, 3); }); }},
    {"four_bit_colours_used_17", [] { return With(Plain8(1, 16), [](Bytes& f) { Put16(f, kBitCountAt, 4); Put32(f, kColorsUsedAt, 17); }); }},
    {"eight_bit_colours_used_257", [] { return With(Plain8(1, 256), [](Bytes& f) { Put32(f, kColorsUsedAt, 257); }); }},
    {"eight_bit_colours_used_huge", [] { return With(Plain8(1, 256), [](Bytes& f) { Put32(f, kColorsUsedAt, 305402420); }); }},
    {"colour_index_beyond_the_table", [] { return With(Plain8(3, 3), [](Bytes& f) { Put32(f, kColorsUsedAt, 2); }); }},
    {"one_bit_index_beyond_a_one_entry_table",
     [] { return MakeBmp({.width = 2, .bitCount = 1, .colorsUsed = 1, .table = RampTable(1), .rows = {0x40, 0, 0, 0}}); }},
    {"width_0", [] { return With(Plain24(1, 1), [](Bytes& f) { Put32(f, kWidthAt, 0); }); }},
    {"height_0", [] { return With(Plain24(1, 1), [](Bytes& f) { Put32(f, kHeightAt, 0); }); }},
    {"width_negative", [] { return With(Plain24(1, 1), [](Bytes& f) { Put32(f, kWidthAt, static_cast<std::uint32_t>(-1)); }); }},
    {"height_most_negative", [] { return With(Plain24(1, 1), [](Bytes& f) { Put32(f, kHeightAt, 0x80000000u); }); }},
    {"core_width_0", [] { return MakeBmp({.headerSize = 12, .width = 0, .rows = {1, 2, 3, 0}}); }},
    {"row_size_overflow",
     [] { return With(Plain24(1, 1), [](Bytes& f) { Put32(f, kWidthAt, 0x7FFFFFFF); Put16(f, kBitCountAt, 32); }); }},
    {"rows_times_height_overflow",
     [] { return With(Plain24(1, 1), [](Bytes& f) { Put32(f, kWidthAt, 0x40000000); Put32(f, kHeightAt, 0x7FFFFFFF); }); }},
    {"planes_0", [] { return With(Plain24(1, 1), [](Bytes& f) { Put16(f, kPlanesAt, 0); }); }},
    {"planes_2", [] { return With(Plain24(1, 1), [](Bytes& f) { Put16(f, kPlanesAt, 2); }); }},
    {"bit_count_0", [] { return With(Plain24(1, 1), [](Bytes& f) { Put16(f, kBitCountAt, 0); }); }},
    {"bit_count_2", [] { return With(Plain8(4, 4), [](Bytes& f) { Put16(f, kBitCountAt, 2); }); }},
    {"bit_count_64", [] { return With(Plain24(1, 1), [](Bytes& f) { Put16(f, kBitCountAt, 64); }); }},
    {"run_length_8", [] { return With(Plain8(4, 4), [](Bytes& f) { Put32(f, kCompressionAt, 1); }); }},
    {"run_length_4", [] { return With(Plain8(4, 4), [](Bytes& f) { Put16(f, kBitCountAt, 4); Put32(f, kCompressionAt, 2); }); }},
    {"embedded_jpeg", [] { return With(Plain24(1, 1), [](Bytes& f) { Put32(f, kCompressionAt, 4); }); }},
    {"embedded_png", [] { return With(Plain24(1, 1), [](Bytes& f) { Put32(f, kCompressionAt, 5); }); }},
    {"alpha_bit_fields", [] { return With(Plain565(), [](Bytes& f) { Put32(f, kCompressionAt, 6); }); }},
    {"bit_fields_on_eight_bit", [] { return With(Plain8(4, 4), [](Bytes& f) { Put32(f, kCompressionAt, 3); }); }},
    {"bit_fields_on_24_bit", [] { return With(Plain24(4, 1), [](Bytes& f) { Put32(f, kCompressionAt, 3); }); }},
    {"mask_of_zero", [] { return With(Plain565(), [](Bytes& f) { Put32(f, 14 + 40 + 4, 0); }); }},
    {"mask_not_one_run_of_bits", [] { return With(Plain565(), [](Bytes& f) { Put32(f, 14 + 40 + 4, 0x0660); }); }},
    {"sixteen_bit_mask_beyond_sixteen_bits", [] { return With(Plain565(), [](Bytes& f) { Put32(f, 14 + 40, 0x1F800); }); }},
};

}  // namespace

// Each case is listed under its own name in the test output.
INSTANTIATE_TEST_SUITE_P(Cases, BmpRefused, testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- LoadBmpFile -------------------------------------------------------------------

TEST(BmpLoad, HandsOutThePictureAndItsSize) {
    // A successful load writes the picture and its size and reports nothing.
    TempFolder folder;
    const std::string path = folder.Path("a.bmp");
    WriteFileBytes(path, Plain8(5, 4));
    ScriptedShell shell;
    HDIB dib;
    CSize size;
    // A successful load returns 1, and the size comes from the file: 5 × 1.
    EXPECT_EQ(LoadBmpFile(path, dib, size), 1);
    EXPECT_EQ(size, (CSize{5, 1}));
    // Pixel 3 has index 3 % 4 = 3, so it reads as Ramp(3).
    EXPECT_EQ(StoredPixel(dib, 3, 0), Ramp(3));
    EXPECT_TRUE(shell.Texts().empty());
}

TEST(BmpLoad, AMissingFileOrAFolderCannotBeOpened) {
    TempFolder folder;
    // The first path names a file that does not exist. The second is the folder's own path, which
    // cannot be opened as a file.
    for (const std::string& path : {folder.Path("missing.bmp"), folder.Path("")}) {
        ScriptedShell shell;
        HDIB dib;
        CSize size;
        EXPECT_EQ(LoadBmpFile(path, dib, size), 0);
        EXPECT_EQ(shell.Texts(), std::vector<std::string>{"Failed to open: " + path});
    }
}

// ---- writing -------------------------------------------------------------------------

TEST(BmpSave, ThreeByTwoTwentyFourBitIsSeventyEightBytes) {
    // A 3 × 2 picture has 9-byte rows padded to 12, so the block is 40 + 24 = 64 bytes. The file
    // is 14 + 64 = 78 bytes, with the pixels at 54.
    TempFolder folder;
    const std::string path = folder.Path("out.bmp");
    HDIB dib = MakeNoisePicture24(3, 2);
    // The image-size field is zeroed before saving. Afterwards it reads 24 in the handle itself,
    // not only in the file.
    WriteLE32(dib.Lock() + 20, 0);  // a stale image size is brought up to date
    ScriptedShell shell;
    ASSERT_EQ(SaveBmpFile(path, dib, 0), 1);
    EXPECT_TRUE(shell.Texts().empty());
    const Bytes file = ReadFileBytes(path);
    ASSERT_EQ(file.size(), 78u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(ReadLE32(file.data() + kFileSizeAt), 78u);
    EXPECT_EQ(ReadLE32(file.data() + 6), 0u);
    EXPECT_EQ(ReadLE32(file.data() + kPixelOffsetAt), 54u);
    EXPECT_EQ(ReadLE32(dib.Lock() + 20), 24u);
    EXPECT_EQ(0, std::memcmp(file.data() + 14, dib.Lock(), 64));
    // Only the target file is left in the folder after saving.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.bmp"});
}

TEST(BmpSave, WhatIsWrittenReadsBackTheSame) {
    TempFolder folder;
    const std::string path = folder.Path("round.bmp");
    // An existing file is replaced by the new picture.
    WriteFileBytes(path, Bytes{'o', 'l', 'd'});
    HDIB dib = MakeNoisePicture24(7, 5, 3);
    ScriptedShell shell;
    ASSERT_EQ(SaveBmpFile(path, dib, 0), 1);
    HDIB back;
    CSize size;
    ASSERT_EQ(LoadBmpFile(path, back, size), 1);
    EXPECT_EQ(size, (CSize{7, 5}));
    // What is read back is exactly a 24-bit block of 7 × 5, identical to what was saved.
    ASSERT_EQ(back.Size(), DibBlockSize24(7, 5));
    EXPECT_EQ(0, std::memcmp(back.Lock(), dib.Lock(), back.Size()));
    EXPECT_TRUE(shell.Texts().empty());
}

TEST(BmpSave, ANullHandleIsReported) {
    TempFolder folder;
    const std::string path = folder.Path("none.bmp");
    ScriptedShell shell;
    HDIB none;
    // A null handle is refused before any file is made, so the folder stays empty.
    EXPECT_EQ(SaveBmpFile(path, none, 0), 0);
    EXPECT_EQ(shell.Texts(), std::vector<std::string>{path + " no bitmap connected to it."});
    EXPECT_TRUE(folder.Names().empty());
}

TEST(BmpSave, AFolderThatDoesNotExistCannotBeOpened) {
    TempFolder folder;
    // The folder named in the path does not exist, so the file cannot be opened.
    const std::string path = folder.Path("missing/out.bmp");
    ScriptedShell shell;
    HDIB dib = MakeNoisePicture24(3, 2);
    EXPECT_EQ(SaveBmpFile(path, dib, 0), 0);
    EXPECT_EQ(shell.Texts(), std::vector<std::string>{path + " failed to open"});
}

TEST(BmpSave, AHeaderTheWriterDeclinesFailsAndKeepsTheOldFile) {
    TempFolder folder;
    const std::string path = folder.Path("keep.bmp");
    WriteFileBytes(path, Bytes{'o', 'l', 'd'});
    // A core header of 12 bytes followed by one 4-byte row describes a single 24-bit pixel.
    HDIB core = HDIB::Allocate(12 + 4);
    WriteLE32(core.Lock(), 12);
    WriteLE16(core.Lock() + 4, 1);
    WriteLE16(core.Lock() + 6, 1);
    WriteLE16(core.Lock() + 8, 1);
    WriteLE16(core.Lock() + 10, 24);
    const HDIB before = DuplicateDib(core);
    ScriptedShell shell;
    // The writer declines the core header, reports it, leaves the old file as it was, creates no
    // other file and leaves the block unchanged.
    EXPECT_EQ(SaveBmpFile(path, core, 0), 0);
    EXPECT_EQ(shell.Texts(), std::vector<std::string>{path + " failed to process."});
    EXPECT_EQ(ReadFileBytes(path), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"keep.bmp"});
    EXPECT_EQ(0, std::memcmp(core.Lock(), before.Lock(), core.Size()));
}

TEST(BmpSave, APictureLargerThanItsBlockIsDeclined) {
    TempFolder folder;
    const std::string path = folder.Path("short.bmp");
    HDIB dib = MakeNoisePicture24(3, 2);
    // With a height of 3, the header asks for more rows than the block holds, so nothing is
    // written.
    WriteLE32(dib.Lock() + 8, 3);  // says three rows, holds two
    ScriptedShell shell;
    EXPECT_EQ(SaveBmpFile(path, dib, 0), 0);
    EXPECT_EQ(shell.Texts(), std::vector<std::string>{path + " failed to process."});
    EXPECT_TRUE(folder.Names().empty());
}

// A target the user may not write, or that is no regular file, is refused and kept.
TEST(BmpSave, ReadOnlyAndNonRegularTargetsAreRefusedAndKept) {
    TempFolder folder;
    // One target is a directory with the target's name. The other is a regular file whose owner
    // may only read it.
    std::filesystem::create_directory(folder.Path("taken.bmp"));
    WriteFileBytes(folder.Path("locked.bmp"), std::vector<std::uint8_t>{'k'});
    std::filesystem::permissions(folder.Path("locked.bmp"), std::filesystem::perms::owner_read);
    HDIB dib = MakeNoisePicture24(3, 2);
    for (const auto& [name, reason] : {std::pair{"taken.bmp", "not a regular file"},
                                       std::pair{"locked.bmp", "the file is read-only"}}) {
        SCOPED_TRACE(name);
        const std::string path = folder.Path(name);
        ScriptedShell shell;
        EXPECT_EQ(SaveBmpFile(path, dib, 0), 0);
        // Each refusal gives one message with the same text and a reason that tells the two cases
        // apart.
        ASSERT_EQ(shell.Messages().size(), 1u);
        EXPECT_EQ(shell.Messages()[0].text, path + " failed to open");
        EXPECT_EQ(shell.Messages()[0].reason, reason);
    }
    // Both targets stay as they were, and no other file appears in the folder.
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path("taken.bmp")));
    EXPECT_EQ(ReadFileBytes(folder.Path("locked.bmp")), std::vector<std::uint8_t>{'k'});
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"locked.bmp", "taken.bmp"}));
}

TEST(BmpWrite, AWriteErrorGivesFalse) {
    // Every write to /dev/full fails. The test is skipped on systems where it cannot be opened.
    std::FILE* full = std::fopen("/dev/full", "wb");
    if (full == nullptr) {
        GTEST_SKIP() << "no /dev/full";
    }
    HDIB dib = MakeNoisePicture24(200, 200);  // more than the stream's buffer
    // WriteBmpStream must report the failed write by returning false.
    EXPECT_FALSE(WriteBmpStream(full, dib, 0));
    std::fclose(full);
}
