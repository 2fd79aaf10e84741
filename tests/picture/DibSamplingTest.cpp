#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "picture/DibSampling.h"
#include "support/TestPictures.h"

namespace {

// Pixel (x, stored row) of the test pictures: blue x, green stored row, red 200.
HDIB Numbered(int w, int h) {
    return MakePicture24(w, h, [](int x, int row, int c) {
        return static_cast<std::uint8_t>(c == 0 ? x : (c == 1 ? row : 200));
    });
}

// The colour SampleDibArea writes for pixel (x, stored row) of Numbered.
std::uint32_t Colour(int x, int row) {
    return 0xFF000000u | (200u << 16) | (static_cast<std::uint32_t>(row) << 8) | static_cast<std::uint32_t>(x);
}

// Samples `area` into a buffer of its size filled with 7 first.
std::vector<std::uint32_t> Sample(const HDIB& dib, const CRect& destination, const CRect& source, const CRect& area) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(area.Width()) * area.Height(), 7);
    EXPECT_TRUE(SampleDibArea(dib, destination, source, area, out.data(), area.Width()));
    return out;
}

}  // namespace

TEST(SampleDibArea, OneToOneWithTheFirstStoredRowAtTheBottom) {
    const HDIB dib = Numbered(3, 2);
    const std::vector<std::uint32_t> out = Sample(dib, {0, 0, 3, 2}, {0, 0, 3, 2}, {0, 0, 3, 2});
    EXPECT_EQ(out, (std::vector<std::uint32_t>{Colour(0, 1), Colour(1, 1), Colour(2, 1),  //
                                               Colour(0, 0), Colour(1, 0), Colour(2, 0)}));
}

TEST(SampleDibArea, EnlargingRepeatsAndShrinkingDropsWholePixels) {
    const HDIB dib = Numbered(4, 2);
    // At 200% every pixel becomes a 2 × 2 block; this is the second displayed row.
    std::vector<std::uint32_t> out = Sample(dib, {0, 0, 8, 4}, {0, 0, 4, 2}, {0, 1, 8, 2});
    EXPECT_EQ(out, (std::vector<std::uint32_t>{Colour(0, 1), Colour(0, 1), Colour(1, 1), Colour(1, 1), Colour(2, 1),
                                               Colour(2, 1), Colour(3, 1), Colour(3, 1)}));
    // Half width, same height: every other column.
    out = Sample(dib, {0, 0, 2, 2}, {0, 0, 4, 2}, {0, 0, 2, 2});
    EXPECT_EQ(out, (std::vector<std::uint32_t>{Colour(0, 1), Colour(2, 1), Colour(0, 0), Colour(2, 0)}));
}

// Every width from 1 to 9 (rows with and without padding, so that the last
// pixel of the block ends it) at 1:1, enlarged and reduced, from the first
// column and from the second: each pixel comes from the column it must.
TEST(SampleDibArea, EveryColumnComesFromItsSourceAtAnyRowWidth) {
    for (int w = 1; w <= 9; ++w) {
        const HDIB dib = Numbered(w, 2);
        for (int firstColumn : {0, 1}) {
            if (firstColumn >= w) {
                continue;
            }
            const int shown = w - firstColumn;
            for (int destWidth : {shown, 2 * shown, std::max(1, shown / 2)}) {
                const CRect source{firstColumn, 0, w, 2};
                const CRect destination{0, 0, destWidth, 2};
                const std::vector<std::uint32_t> out = Sample(dib, destination, source, destination);
                for (int x = 0; x < destWidth; ++x) {
                    const int column = firstColumn + x * shown / destWidth;
                    EXPECT_EQ(out[x], Colour(column, 1)) << "width " << w << " from " << firstColumn << " onto "
                                                         << destWidth << " at " << x;
                    EXPECT_EQ(out[destWidth + x], Colour(column, 0));
                }
            }
        }
    }
}

TEST(SampleDibArea, OnlyTheExposedPartOfADestinationIsWritten) {
    const HDIB dib = Numbered(4, 4);
    // Destination at (10, 20) at 400%; the area reaches beyond it on the right and below.
    const CRect destination{10, 20, 26, 36};
    const CRect area{22, 32, 30, 40};
    const std::vector<std::uint32_t> out = Sample(dib, destination, {0, 0, 4, 4}, area);
    for (int y = 0; y < area.Height(); ++y) {
        for (int x = 0; x < area.Width(); ++x) {
            const bool inside = x < 4 && y < 4;
            EXPECT_EQ(out[y * area.Width() + x], inside ? Colour(3, 0) : 7u) << x << "," << y;
        }
    }
}

TEST(SampleDibArea, RefusesWhatItCannotPaint) {
    const HDIB dib = Numbered(4, 4);
    HDIB shortBlock = MemoryBlock::Allocate(60);
    std::copy(dib.Lock(), dib.Lock() + 40, shortBlock.Lock());
    std::uint32_t out[64] = {};
    const CRect whole{0, 0, 4, 4};
    EXPECT_FALSE(SampleDibArea(HDIB{}, whole, whole, whole, out, 4));
    EXPECT_FALSE(SampleDibArea(shortBlock, whole, whole, whole, out, 4));
    EXPECT_FALSE(SampleDibArea(dib, whole, {0, 0, 5, 4}, whole, out, 4));   // source beyond the picture
    EXPECT_FALSE(SampleDibArea(dib, whole, whole, {4, 0, 8, 4}, out, 4));   // nothing exposed
    EXPECT_FALSE(SampleDibArea(dib, whole, whole, whole, out, 3));          // rows overlap
    EXPECT_FALSE(SampleDibArea(dib, {0, 0, 0, 4}, whole, whole, out, 4));   // empty destination
    for (std::uint32_t v : out) {
        EXPECT_EQ(v, 0u);
    }
}
