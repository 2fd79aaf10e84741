/*
 * Checks the geometry that CFourierTransform derives in Setup and the helpers around it. It covers
 * sizes, steps, mask and the trigonometric table, then the index arithmetic of the spectrum, pixel
 * and flag buffers, the outward order of WrapIndex, and rounding and clamping to bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "fourier/FourierTransform.h"

TEST(Geometry, SetupDerivesSizesStepsAndTable) {
    auto engine = std::make_unique<CFourierTransform>();
    // With a common table of 1920, the steps are 1920 / 640 = 3 and 1920 / 480 = 4, and the mask
    // is 1920 − 1.
    engine->Setup(640, 480, 1920, 480, 1920);
    EXPECT_EQ(engine->GetHalfSize(), (CSize{320, 240}));
    EXPECT_EQ(engine->m_sizeStep, (CSize{3, 4}));
    EXPECT_EQ(engine->m_nPixels, 640 * 480);
    EXPECT_DOUBLE_EQ(engine->m_dInvWidth, 1.0 / 640);
    EXPECT_FALSE(engine->m_bPowerOfTwo);
    EXPECT_EQ(engine->m_nMask, 1919);
    // The sine column is the cosine column a quarter table further on.
    EXPECT_EQ(engine->m_CosTable[480].m_im, 1.0);
    // Entry 1440 is three quarters round, and its cosine must equal entry 0's sine bit for bit.
    EXPECT_EQ(engine->m_CosTable[0].m_im, engine->m_CosTable[1440].m_re);
    EXPECT_NEAR(engine->m_CosTable[0].m_im, 0.0, 1e-15);
    for (int i = 0; i < 1920; i += 37) {
        EXPECT_NEAR(engine->m_CosTable[i].m_im, std::sin(TWOPI * i / 1920), 1e-14) << i;
    }

    engine->Setup(512, 512, 1536, 512, 512);
    EXPECT_TRUE(engine->m_bPowerOfTwo);
    EXPECT_EQ(engine->m_nMask, 511);
}

TEST(Geometry, IndexFunctionsFollowTheBufferLayout) {
    auto engine = std::make_unique<CFourierTransform>();
    engine->Setup(8, 6, 24, 6, 24);
    // The spectrum is stored channel by channel, with rows from v = −3 and columns from u = −4;
    // (3, 2, 2) is row 5 · 8 + column 7 = 47, plus 2 · 48 for the channel.
    EXPECT_EQ(engine->SpectrumIndex(-4, -3, 0), 0);
    EXPECT_EQ(engine->SpectrumIndex(0, 0, 0), 3 * 8 + 4);
    EXPECT_EQ(engine->SpectrumIndex(3, 2, 2), 47 + 2 * 48);
    // Pixels interleave three channels in rows of 8 · 3 = 24, so (2, 1, 1) is channel 1 + one row
    // + 2 · 3.
    EXPECT_EQ(engine->PixelIndex(2, 1, 1), 1 + 24 + 6);
    EXPECT_EQ(engine->FlagIndex(2, 1), 10);

    std::uint8_t flags[48];
    engine->ClearFlags(flags, 7);
    for (std::uint8_t f : flags) {
        EXPECT_EQ(f, 7);
    }
}

TEST(Geometry, WrapIndexWalksOutwardFromZero) {
    const int expected[] = {0, -1, 1, -2, 2, -3, 3, -4};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(WrapIndex(k), expected[k]) << k;
    }
}

TEST(Geometry, RoundingAndClamping) {
    // Halves round up, so 127.5 gives 128 and −0.5 gives 0; NaN falls to 0 and infinity to 255.
    const std::pair<double, int> clamp[] = {{-0.5, 0},    {254.5, 255}, {300.0, 255}, {-3.0, 0},       {127.5, 128},
                                            {-0.4, 0},    {255.49, 255}, {1e300, 255}, {-1e300, 0},
                                            {std::numeric_limits<double>::quiet_NaN(), 0},
                                            {std::numeric_limits<double>::infinity(), 255}};
    for (auto [x, expected] : clamp) {
        EXPECT_EQ(ClampToByte(x), expected) << x;
    }
    // Halves round toward +∞, so −2.5 gives −2, and values past the int range saturate at its
    // maximum.
    EXPECT_EQ(RoundToInt(2.5), 3);
    EXPECT_EQ(RoundToInt(-2.5), -2);
    EXPECT_EQ(RoundToInt(1e300), std::numeric_limits<int>::max());
}
