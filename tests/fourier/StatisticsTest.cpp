// Statistics from a picture and from a spectrum, AdjustChannel and AdjustColor.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "fourier/GammaCurve.h"
#include "support/TestPictures.h"

namespace {

// A double picture for engine e: value(x, y, c) at every pixel, `padding` in the row padding.
std::vector<double> MakeDoubles(const EngineWithBuffers& t, const std::function<double(int, int, int)>& value,
                                double padding = -1.0) {
    // The whole buffer starts as `padding`, and then only the slots that PixelIndex reaches are
    // overwritten, so the row padding keeps that value. The default −1.0 lies outside every byte
    // level, which makes a routine that counted the padding give a different result.
    const CFourierTransform& e = *t.engine;
    std::vector<double> doubles(t.doubles.size(), padding);
    for (int y = 0; y < e.m_sizePicture.cy; ++y) {
        for (int x = 0; x < e.m_sizePicture.cx; ++x) {
            for (int c = 0; c < 3; ++c) {
                doubles[e.PixelIndex(x, y, c)] = value(x, y, c);
            }
        }
    }
    return doubles;
}

// AdjustChannel for the three channels, as the document calls it.
std::vector<std::uint8_t> Adjust(EngineWithBuffers& t, const std::vector<double>& picture, int nBlend, double dLight,
                                 double dContrast, int nGamma) {
    // Every byte starts at 77, so any byte that AdjustChannel leaves alone, such as row padding,
    // can be seen by a caller comparing buffers. The three calls use the same settings and differ
    // only in the channel index.
    std::vector<std::uint8_t> out(t.doubles.size(), 77);
    for (int c = 0; c < 3; ++c) {
        t.engine->AdjustChannel(t.Pixels(), picture.data(), out.data(), nBlend, dLight, dContrast, nGamma, c);
    }
    return out;
}

}  // namespace

// --- ComputeStatistics ----------------------------------------------------------------

TEST(ComputeStatistics, AlternatingBytesGiveHalfRangeAverageAndDeviation) {
    // Blue follows a checkerboard of 0 and 255. The 120 pixels split 60 and 60, so the mean is
    // 127.5 and every pixel lies exactly 127.5 from it, which gives a population deviation of
    // 127.5. Green and red are constant, so their deviation must be exactly zero, hence EXPECT_EQ
    // rather than a tolerance.
    EngineWithBuffers t(12, 10);
    t.picture = MakePicture24(12, 10, [](int x, int y, int c) {
        if (c == 0) {
            return std::uint8_t((x + y) % 2 == 0 ? 0 : 255);
        }
        return std::uint8_t(c == 1 ? 77 : 200);
    });
    t.engine->ComputeStatistics(t.Pixels());
    EXPECT_DOUBLE_EQ(t.engine->m_dAverageBlue, 127.5);
    EXPECT_DOUBLE_EQ(t.engine->m_dVariationBlue, 127.5);
    EXPECT_DOUBLE_EQ(t.engine->m_dAverageGreen, 77.0);
    EXPECT_EQ(t.engine->m_dVariationGreen, 0.0);
    EXPECT_DOUBLE_EQ(t.engine->m_dAverageRed, 200.0);
    EXPECT_EQ(t.engine->m_dVariationRed, 0.0);
}

TEST(ComputeStatistics, PopulationDeviationOfAKnownPicture) {
    // Channel 2 holds x for an 8 × 6 picture: average 3.5, variance (8² − 1)/12.
    EngineWithBuffers t(8, 6);
    // Each of the 6 rows repeats x = 0..7. The squared deviations from 3.5 sum to 42, and 42 / 8 =
    // 5.25 is the population variance. Dividing by n − 1 would give 6, so this case tells the two
    // apart.
    t.picture = MakePicture24(8, 6, [](int x, int, int c) { return std::uint8_t(c == 2 ? x : 1); });
    t.engine->ComputeStatistics(t.Pixels());
    EXPECT_DOUBLE_EQ(t.engine->m_dAverageRed, 3.5);
    EXPECT_DOUBLE_EQ(t.engine->m_dVariationRed, std::sqrt(63.0 / 12.0));
    EXPECT_DOUBLE_EQ(t.engine->m_dAverageBlue, 1.0);
}

TEST(ComputeStatistics, IgnoresRowPadding) {
    // 4 × 2 pixels in rows of 16 bytes: 12 bytes of pixels, 4 of padding.
    auto engine = std::make_unique<CFourierTransform>();
    // The meaning of the Setup arguments is not spelled out here. The layout below puts 12 bytes
    // of pixels and 4 bytes of padding in each 16-byte row.
    engine->Setup(4, 2, 16, 2, 4);
    std::vector<std::uint8_t> bits(32, 250);  // padding bytes 12..15 and 28..31 stay 250
    for (int y = 0; y < 2; ++y) {
        for (int i = 0; i < 12; ++i) {
            bits[y * 16 + i] = 10;
        }
    }
    // If the eight padding bytes of 250 were counted, the blue mean would rise above 10 and the
    // red deviation would no longer be 0. Both results are exact, so EXPECT_EQ is used.
    engine->ComputeStatistics(bits.data());
    EXPECT_EQ(engine->m_dAverageBlue, 10.0);
    EXPECT_EQ(engine->m_dVariationRed, 0.0);
}

// --- Spectrum statistics --------------------------------------------------------------

class SpectrumStatistics : public testing::TestWithParam<CSize> {};

// The population statistics are read from the picture first, then the same statistics are
// recomputed from its forward transform. The two sets must agree within 1e-9 for every accepted
// size.
TEST_P(SpectrumStatistics, EqualPictureStatistics) {
    const auto [w, h] = GetParam();
    EngineWithBuffers t(w, h);
    CFourierTransform& e = *t.engine;
    e.ComputeStatistics(t.Pixels());
    const double picture[6] = {e.m_dAverageBlue,    e.m_dAverageGreen,    e.m_dAverageRed,
                               e.m_dVariationBlue, e.m_dVariationGreen, e.m_dVariationRed};
    e.Forward(t.Pixels(), t.spectrum.data(), t.flags.data());
    // The six fields are overwritten with −1 first, so a match can only come from values that
    // ComputeSpectrumStatistics writes, not from values left over from the picture.
    e.m_dAverageBlue = e.m_dAverageGreen = e.m_dAverageRed = -1.0;
    e.m_dVariationBlue = e.m_dVariationGreen = e.m_dVariationRed = -1.0;

    e.ComputeSpectrumStatistics(t.spectrum.data());

    const double spectrum[6] = {e.m_dAverageBlue,    e.m_dAverageGreen,    e.m_dAverageRed,
                                e.m_dVariationBlue, e.m_dVariationGreen, e.m_dVariationRed};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(spectrum[i], picture[i], 1e-9) << i;
    }
    for (int c = 0; c < 3; ++c) {
        // The channel average is the real part of the centre element (0, 0) of that channel's
        // spectrum, compared exactly.
        EXPECT_EQ(e.GetSpectrumAverage(t.spectrum.data(), c), t.spectrum[e.SpectrumIndex(0, 0, c)].m_re);
    }
}

// Each size gets a readable test name such as 8x6, built by the lambda below.
INSTANTIATE_TEST_SUITE_P(AcceptedSizes, SpectrumStatistics,
                         testing::Values(CSize{8, 6}, CSize{12, 10}, CSize{16, 8}, CSize{20, 18}, CSize{32, 32}),
                         [](const testing::TestParamInfo<CSize>& info) {
                             return std::to_string(info.param.cx) + "x" + std::to_string(info.param.cy);
                         });

// The spectrum is all zero except the centre elements and two single frequencies. Each average
// comes from the centre's real part alone: green is 20 even though its centre element has an
// imaginary part of 3.
TEST(SpectrumStatisticsCases, ReadFromAMadeUpSpectrum) {
    EngineWithBuffers t(8, 6);
    CFourierTransform& e = *t.engine;
    std::fill(t.spectrum.begin(), t.spectrum.end(), CComplex());
    t.spectrum[e.SpectrumIndex(0, 0, 0)] = {10.0, 0.0};
    t.spectrum[e.SpectrumIndex(0, 0, 1)] = {20.0, 3.0};
    t.spectrum[e.SpectrumIndex(0, 0, 2)] = {30.0, 0.0};
    t.spectrum[e.SpectrumIndex(2, 1, 1)] = {3.0, 4.0};
    t.spectrum[e.SpectrumIndex(-1, 0, 2)] = {0.0, 2.0};
    e.ComputeSpectrumStatistics(t.spectrum.data());
    EXPECT_EQ(e.m_dAverageBlue, 10.0);
    EXPECT_EQ(e.m_dAverageGreen, 20.0);
    EXPECT_EQ(e.m_dAverageRed, 30.0);
    EXPECT_EQ(e.m_dVariationBlue, 0.0);
    // Green's only non-centre element is 3 + 4i, with magnitude 5. Red's is 2i, with magnitude 2.
    // Blue has none, so its deviation is 0.
    EXPECT_EQ(e.m_dVariationGreen, 5.0);
    EXPECT_EQ(e.m_dVariationRed, 2.0);
}

// --- The gamma curve ------------------------------------------------------------------

TEST(GammaCurve, FactorFollowsTheFormula) {
    // The five pairs fit ((100 − γ) / γ)². For example, 25 gives (75/25)² = 9, 75 gives 1/9, 100
    // gives 0 and 0 gives an infinite factor.
    EXPECT_EQ(GammaFactor(50), 1.0);
    EXPECT_EQ(GammaFactor(25), 9.0);
    EXPECT_DOUBLE_EQ(GammaFactor(75), 1.0 / 9.0);
    EXPECT_EQ(GammaFactor(100), 0.0);
    EXPECT_EQ(GammaFactor(0), std::numeric_limits<double>::infinity());
}

TEST(GammaCurve, QuarterAndThreeQuarterValues) {
    // The midpoint results fit 255·t / (t + g·(255 − t)). With g = 9 that is 127.5 / (10 · 127.5)
    // · 255 = 25.5, and with g = 1/9 it is 0.9 · 255 = 229.5.
    EXPECT_NEAR(GammaCurve(127.5, 25, GammaFactor(25)), 25.5, 1e-12);
    EXPECT_NEAR(GammaCurve(127.5, 75, GammaFactor(75)), 229.5, 1e-12);
    // A gamma of 50 returns the input unchanged and exactly, including a value that is not a whole
    // number.
    EXPECT_EQ(GammaCurve(127.3, 50, GammaFactor(50)), 127.3);
}

TEST(GammaCurve, KeepsTheEndsOfTheRange) {
    // For gammas on both sides of 50, the ends 0 and 255 stay fixed while mid values move. A gamma
    // below 50 darkens 100 and a gamma above 50 brightens it, and neither side reaches 255.
    for (int gamma : {1, 10, 25, 49, 51, 75, 90, 99}) {
        const double g = GammaFactor(gamma);
        EXPECT_EQ(GammaCurve(0.0, gamma, g), 0.0) << gamma;
        EXPECT_NEAR(GammaCurve(255.0, gamma, g), 255.0, 1e-9) << gamma;
        EXPECT_LT(GammaCurve(100.0, gamma, g), 255.0) << gamma;
        if (gamma < 50) {
            EXPECT_LT(GammaCurve(100.0, gamma, g), 100.0) << gamma;
        } else {
            EXPECT_GT(GammaCurve(100.0, gamma, g), 100.0) << gamma;
        }
    }
}

TEST(GammaCurve, NaturalLimitsAtZeroAndHundred) {
    // The factors here are infinite for 0 and zero for 100. The curve must still return the exact
    // limits 0 and 255 at every input listed, including the negative −3.
    const double g0 = GammaFactor(0);
    const double g100 = GammaFactor(100);
    for (double t : {-3.0, 0.0, 0.5, 100.0, 254.999}) {
        EXPECT_EQ(GammaCurve(t, 0, g0), 0.0) << t;
    }
    EXPECT_EQ(GammaCurve(255.0, 0, g0), 255.0);
    EXPECT_EQ(GammaCurve(0.0, 100, g100), 0.0);
    for (double t : {1e-9, 0.5, 100.0, 255.0}) {
        EXPECT_EQ(GammaCurve(t, 100, g100), 255.0) << t;
    }
    // Close to the ends the curve approaches the same limits.
    EXPECT_LT(GammaCurve(100.0, 1, GammaFactor(1)), 0.1);
    EXPECT_GT(GammaCurve(100.0, 99, GammaFactor(99)), 254.9);
}

// --- AdjustChannel --------------------------------------------------------------------

TEST(AdjustChannel, NeutralSettingsWriteTheRoundedDoublePicture) {
    // With blend 100, light 0, contrast 1 and gamma 50, the result must equal ToPicture of the
    // same doubles byte for byte. The values run from −20 to about 238, so the low clamp is
    // exercised too.
    EngineWithBuffers t(12, 10);
    const std::vector<double> picture =
        MakeDoubles(t, [](int x, int y, int c) { return -20.0 + 2.7 * x + 25.3 * y + 0.49 * c; });
    const std::vector<std::uint8_t> out = Adjust(t, picture, 100, 0.0, 1.0, 50);
    std::vector<std::uint8_t> expected(t.doubles.size(), 77);
    t.engine->ToPicture(expected.data(), picture.data());
    EXPECT_EQ(out, expected);  // padding bytes untouched in both
}

TEST(AdjustChannel, BlendZeroTransformsTheOriginal) {
    EngineWithBuffers t(12, 10);
    // Every double is 1000, which would clamp to 255 if it were used at all. Blend 0 must ignore
    // it and copy each original byte.
    const std::vector<double> picture = MakeDoubles(t, [](int, int, int) { return 1000.0; });
    const std::vector<std::uint8_t> out = Adjust(t, picture, 0, 0.0, 1.0, 50);
    const CFourierTransform& e = *t.engine;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 12; ++x) {
            for (int c = 0; c < 3; ++c) {
                ASSERT_EQ(out[e.PixelIndex(x, y, c)], t.Pixels()[e.PixelIndex(x, y, c)]);
            }
        }
    }
}

TEST(AdjustChannel, BlendMixesTheDoublePictureAndTheOriginal) {
    EngineWithBuffers t(8, 6);
    t.picture = MakePicture24(8, 6, [](int, int, int) { return std::uint8_t(100); });
    const std::vector<double> picture = MakeDoubles(t, [](int, int, int) { return 200.0; });
    // Blend 30 weights the double picture by 0.3 and the original bytes by 0.7.
    const std::vector<std::uint8_t> out = Adjust(t, picture, 30, 0.0, 1.0, 50);
    EXPECT_EQ(out[t.engine->PixelIndex(3, 2, 1)], 130);  // 0.3 · 200 + 100 · 0.7
}

TEST(AdjustChannel, ContrastPivotsOnTheChannelAverageThenLightIsAdded) {
    EngineWithBuffers t(8, 6);
    CFourierTransform& e = *t.engine;
    // The averages are set by hand because AdjustChannel pivots on these fields. Blue's 100.2 plus
    // light 10 gives 110.2, which rounds to 110.
    e.m_dAverageBlue = 100.2;
    e.m_dAverageGreen = 50.0;
    e.m_dAverageRed = 10.0;
    const std::vector<double> picture = MakeDoubles(t, [](int x, int, int) { return 20.0 * x; });
    // Contrast 0: every pixel becomes its channel's average plus the light.
    std::vector<std::uint8_t> out = Adjust(t, picture, 100, 10.0, 0.0, 50);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(out[e.PixelIndex(x, 4, 0)], 110);
        EXPECT_EQ(out[e.PixelIndex(x, 4, 1)], 60);
        EXPECT_EQ(out[e.PixelIndex(x, 4, 2)], 20);
    }
    // Contrast 2 about the green average 50: 40 → 30, 140 → 230, 160 → 270 clamped.
    out = Adjust(t, picture, 100, 0.0, 2.0, 50);
    // Pixel x = 2 holds 40, and (40 − 50)·2 + 50 = 30. Pixel x = 7 holds 140, giving 230.
    EXPECT_EQ(out[e.PixelIndex(2, 0, 1)], 30);
    EXPECT_EQ(out[e.PixelIndex(7, 0, 1)], 230);
    EXPECT_EQ(out[e.PixelIndex(0, 0, 2)], 0);  // (0 − 10)·2 + 10 = −10, clamped
}

TEST(AdjustChannel, GammaQuarterAndThreeQuarterOnPixels) {
    EngineWithBuffers t(8, 6);
    CFourierTransform& e = *t.engine;
    const std::vector<double> picture = MakeDoubles(t, [](int, int, int) { return 127.5; });
    // A steep contrast about the expected value turns any error above 2e-4 into a
    // different byte: (t − 25.5) · 1000 + 25.5 + 100.2 is 125.7 → 126.
    e.m_dAverageBlue = 25.5;
    std::vector<std::uint8_t> out(t.doubles.size(), 0);
    // Blend 100 with light 100.2, contrast 1000 and gamma 25 on channel 0. The curve output is
    // pivoted on the blue average before the light is added.
    e.AdjustChannel(t.Pixels(), picture.data(), out.data(), 100, 100.2, 1000.0, 25, 0);
    EXPECT_EQ(out[e.PixelIndex(5, 3, 0)], 126);
    // The gamma is now 75, and a negative light of −100.2 brings the result back into the byte
    // range.
    e.m_dAverageBlue = 229.5;  // (t − 229.5) · 1000 + 229.5 − 100.2 is 129.3 → 129
    e.AdjustChannel(t.Pixels(), picture.data(), out.data(), 100, -100.2, 1000.0, 75, 0);
    EXPECT_EQ(out[e.PixelIndex(5, 3, 0)], 129);
}

TEST(AdjustChannel, GammaEndsGiveTheirLimitsAndNoNaN) {
    EngineWithBuffers t(8, 6);
    CFourierTransform& e = *t.engine;
    // One test value per column: values below 0, at and between the ends, and above 255.
    const double values[8] = {-5.0, 0.0, 0.3, 100.0, 254.9, 255.0, 255.2, 300.0};
    const std::vector<double> picture = MakeDoubles(t, [&values](int x, int, int) { return values[x]; });

    // At gamma 0, only inputs of 255 or more reach 255, and everything below becomes 0.
    std::vector<std::uint8_t> out = Adjust(t, picture, 100, 0.0, 1.0, 0);
    const std::uint8_t gamma0[8] = {0, 0, 0, 0, 0, 255, 255, 255};
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(out[e.PixelIndex(x, 1, 2)], gamma0[x]) << values[x];
    }
    // At gamma 100, any positive input, however small (0.3 here), becomes 255, while 0 and the
    // negative input stay 0.
    out = Adjust(t, picture, 100, 0.0, 1.0, 100);
    const std::uint8_t gamma100[8] = {0, 0, 255, 255, 255, 255, 255, 255};
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(out[e.PixelIndex(x, 1, 2)], gamma100[x]) << values[x];
    }

    // A NaN after the curve would survive contrast 0 and give byte 0; the limits give average + light.
    e.m_dAverageRed = 40.0;
    for (int gamma : {0, 100}) {
        // With contrast 0, every pixel must become the red average 40 plus light 10, which gives
        // 50 for every input at both gamma ends.
        out = Adjust(t, picture, 100, 10.0, 0.0, gamma);
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(out[e.PixelIndex(x, 1, 2)], 50) << "gamma " << gamma << ", t = " << values[x];
        }
    }
}

// --- AdjustColor ----------------------------------------------------------------------

TEST(AdjustColor, SameBytesAsAdjustChannelForEachChannel) {
    // 300 pixels a row: more than one run of constants.
    EngineWithBuffers t(300, 6);
    // AdjustColor takes light and contrast as three-element arrays. It must produce the same bytes
    // as three AdjustChannel calls, padding included, since both buffers start at 77.
    CFourierTransform& e = *t.engine;
    t.picture = MakeNoisePicture24(300, 6, 3);
    // ComputeStatistics fills in the channel averages that the contrast pivots on, so both
    // routines see the same ones.
    e.ComputeStatistics(t.Pixels());
    const std::vector<double> picture =
        MakeDoubles(t, [](int x, int y, int c) { return -40.0 + 0.97 * x + 13.1 * y + 31.7 * c; });
    // The cases cover blend 100, 80, 0, 35 and 65, the gamma ends 0 and 100, the near ends 1 and
    // 99, and different light and contrast per channel.
    const struct {
        int blend, gamma;
        double light[3], contrast[3];
    } cases[] = {
        {100, 50, {0, 0, 0}, {1, 1, 1}},
        {80, 60, {7.65, -12.75, 0}, {1.1, 0.9, 1.21}},
        {0, 25, {25.5, 25.5, 25.5}, {2, 0, 0.5}},
        {35, 0, {0, 0, 0}, {1, 1, 1}},
        {65, 100, {-5.1, 0, 5.1}, {1, 3, 1}},
        {100, 1, {0, 0, 0}, {1, 1, 1}},
        {100, 99, {0, 0, 0}, {1, 1, 1}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "blend " << k.blend << " gamma " << k.gamma);
        std::vector<std::uint8_t> expected(t.doubles.size(), 77);
        for (int c = 0; c < 3; ++c) {
            e.AdjustChannel(t.Pixels(), picture.data(), expected.data(), k.blend, k.light[c], k.contrast[c], k.gamma,
                            c);
        }
        std::vector<std::uint8_t> fused(t.doubles.size(), 77);
        e.AdjustColor(t.Pixels(), picture.data(), fused.data(), k.blend, k.light, k.contrast, k.gamma);
        EXPECT_EQ(fused, expected);
    }
}
