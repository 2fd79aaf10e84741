/*
 * Checks the helpers for packed device-independent bitmaps: padded row sizes, facts read from the
 * 40-byte info header or the 12-byte core header, where the colour table and pixels start, colour
 * entries of either form, and the 24-bit blocks that CreateDib24 builds and DuplicateDib copies.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "picture/Dib.h"
#include "platform/ByteOrder.h"

namespace {

// Info form: size 40, 32-bit width and height, one plane, the bit count, and colours used at
// offset 32. The vector's zero fill leaves compression and the other fields zero, and leaves room
// behind the header for a table.
std::vector<std::uint8_t> InfoHeader(int width, int height, int bitCount, std::uint32_t colorsUsed) {
    std::vector<std::uint8_t> h(kInfoHeaderSize + 2048);
    WriteLE32(h.data(), 40);
    WriteLE32(h.data() + 4, static_cast<std::uint32_t>(width));
    WriteLE32(h.data() + 8, static_cast<std::uint32_t>(height));
    WriteLE16(h.data() + 12, 1);
    WriteLE16(h.data() + 14, static_cast<std::uint16_t>(bitCount));
    WriteLE32(h.data() + 32, colorsUsed);
    return h;
}

// Core form: width, height, planes and bit count are 16-bit fields at offsets 4, 6, 8 and 10.
std::vector<std::uint8_t> CoreHeader(int width, int height, int bitCount) {
    std::vector<std::uint8_t> h(kCoreHeaderSize + 1024);
    WriteLE32(h.data(), 12);
    WriteLE16(h.data() + 4, static_cast<std::uint16_t>(width));
    WriteLE16(h.data() + 6, static_cast<std::uint16_t>(height));
    WriteLE16(h.data() + 8, 1);
    WriteLE16(h.data() + 10, static_cast<std::uint16_t>(bitCount));
    return h;
}

}  // namespace

TEST(Dib, RowBytesPadToFourBytes) {
    // Each pair maps bits per row to bytes per row, rounded up to a multiple of four: 33 bits are
    // 5 bytes, stored as 8; 120 bits are 15 bytes, stored as 16.
    const std::pair<int, int> cases[] = {{24, 4}, {72, 12}, {1, 4}, {0, 0}, {32, 4}, {33, 8}, {24 * 5, 16}};
    for (auto [bits, bytes] : cases) {
        EXPECT_EQ(DibRowBytes(bits), bytes) << bits;
    }
    EXPECT_EQ(DibRowBytes(24LL * 100000), 300000);
}

struct DescribeCase {
    const char* name;
    std::vector<std::uint8_t> header;
    bool isInfo;
    std::uint32_t colorCount;
    std::int64_t tableBytes;
    int tableOffset;
};

TEST(Dib, DescribeCountsColourTables) {
    // Info entries take four bytes and core entries three. An 8-bit info header with no count
    // means 256 × 4 = 1024 bytes, and a 4-bit core header means 16 × 3 = 48. A 32-bit picture has
    // no colours but still counts 12 table bytes.
    const DescribeCase cases[] = {
        {"24-bit", InfoHeader(5, 3, 24, 0), true, 0, 0, 40},
        {"8-bit, 100 used", InfoHeader(5, 3, 8, 100), true, 100, 400, 40},
        {"8-bit, 0 used", InfoHeader(5, 3, 8, 0), true, 256, 1024, 40},
        {"32-bit masks", InfoHeader(5, 3, 32, 0), true, 0, 12, 40},
        {"1-bit", InfoHeader(5, 3, 1, 0), true, 2, 8, 40},
        {"4-bit core", CoreHeader(5, 3, 4), false, 16, 48, 12},
    };
    for (const DescribeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DibFacts facts = DibDescribe(c.header.data());
        EXPECT_EQ(facts.isInfoHeader, c.isInfo);
        EXPECT_EQ(facts.size, (CSize{5, 3}));
        EXPECT_EQ(facts.colorCount, c.colorCount);
        EXPECT_EQ(facts.colorTableBytes, c.tableBytes);
        EXPECT_EQ(facts.colorTable, c.header.data() + c.tableOffset);
        EXPECT_EQ(facts.planes, 1);
    }
}

TEST(Dib, PixelsFollowHeaderAndTable) {
    auto h = InfoHeader(2, 2, 8, 16);
    // Pixels start after the header and the given table bytes: 40 + 64 = 104.
    EXPECT_EQ(DibPixels(h.data(), 64), h.data() + 104);
    auto core = CoreHeader(2, 2, 8);
    EXPECT_EQ(DibPixels(core.data(), 768), core.data() + 12 + 768);
}

TEST(Dib, ColourEntriesByHeaderForm) {
    const std::uint8_t info[] = {1, 2, 3, 0, 10, 20, 30, 0};
    const DibRgb e = DibColorEntry(info, 1, true);
    EXPECT_EQ((std::array{e.blue, e.green, e.red}), (std::array<std::uint8_t, 3>{10, 20, 30}));
    const std::uint8_t core[] = {1, 2, 3, 10, 20, 30};
    const DibRgb f = DibColorEntry(core, 1, false);
    EXPECT_EQ((std::array{f.blue, f.green, f.red}), (std::array<std::uint8_t, 3>{10, 20, 30}));
}

TEST(Dib, CreateDib24WritesTheHeaderAndAllocatesExactly) {
    HDIB dib = CreateDib24(3, 2);
    ASSERT_TRUE(dib);
    // Three pixels take 9 bytes, padded to 12, so the block is 40 + 2 × 12 = 64 with nothing
    // spare; offset 20 holds those 24 pixel bytes.
    EXPECT_EQ(dib.Size(), 40u + 2 * 12);
    const std::uint8_t* h = dib.Lock();
    const std::uint32_t expected[] = {40, 3, 2};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ReadLE32(h + 4 * i), expected[i]);
    }
    EXPECT_EQ(ReadLE16(h + 12), 1);
    EXPECT_EQ(ReadLE16(h + 14), 24);
    EXPECT_EQ(ReadLE32(h + 16), 0u);
    EXPECT_EQ(ReadLE32(h + 20), 24u);
    for (int off = 24; off < 40; off += 4) {
        EXPECT_EQ(ReadLE32(h + off), 0u) << off;
    }
    const DibSizeDepth sd = DibSizeAndDepth(h);
    EXPECT_EQ(sd.size, (CSize{3, 2}));
    EXPECT_EQ(sd.bitCount, 24);
    EXPECT_TRUE(CreateDib24(0, 5).IsNull());
}

// The block is 100 bytes longer than the picture and its last byte is marked, so an equal copy
// shows that the slack is copied too.
TEST(Dib, DuplicateCopiesSlackToo) {
    HDIB dib = HDIB::Allocate(DibBlockSize24(1, 1) + 100);
    InitDibHeader24(dib.Lock(), 1, 1);
    dib.Lock()[dib.Size() - 1] = 0xAB;
    HDIB copy = DuplicateDib(dib);
    ASSERT_EQ(copy.Size(), dib.Size());
    EXPECT_EQ(std::memcmp(copy.Lock(), dib.Lock(), dib.Size()), 0);
    EXPECT_TRUE(DuplicateDib(HDIB()).IsNull());
}
