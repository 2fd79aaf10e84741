// The radial power spectrum, its fitted line, and the slopes the Fourier
// operations give a picture.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "fourier/RadialSpectrum.h"
#include "fourier/SpectrumPicture.h"
#include "support/ScriptedShell.h"
#include "support/TestPictures.h"
#include "support/WholeOperation.h"

// Ring r holds the frequencies with r − ½ ≤ √(u² + v²) < r + ½, so the ones at
// (±1, ±1) belong to ring 1, and every ring's power is the mean of its elements.
TEST(RadialSpectrum, RingsHoldTheFrequenciesWhoseRadiusRoundsToThem) {
    const CSize size{16, 12};
    std::vector<CComplex> spectrum(3 * 16 * 12);
    for (std::size_t k = 0; k < spectrum.size(); ++k) {
        const auto c = static_cast<double>(k / (16 * 12));
        spectrum[k] = {c + 1.0, c};  // |G|² 1, 5, 13 in channels 0, 1, 2
    }
    const RadialSpectrum radial = ComputeRadialSpectrum(spectrum, size);
    ASSERT_EQ(radial.nMaxRadius, 6);
    ASSERT_EQ(radial.counts.size(), 7U);
    // Ring 1: R² 1 and 2; ring 2: R² 4 and 5; ring 3: R² 8, 9 and 10.
    EXPECT_EQ(radial.counts[0], 1);
    EXPECT_EQ(radial.counts[1], 8);
    EXPECT_EQ(radial.counts[2], 12);
    EXPECT_EQ(radial.counts[3], 16);
    // Ring 6 runs out of rows at v = −6 only: (0, −6) is in the spectrum, (0, 6) is not.
    std::int64_t expected6 = 0;
    for (int v = -6; v < 6; ++v) {
        for (int u = -8; u < 8; ++u) {
            expected6 += (u * u + v * v >= 31 && u * u + v * v <= 42) ? 1 : 0;
        }
    }
    EXPECT_EQ(radial.counts[6], expected6);
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r <= 6; ++r) {
            EXPECT_DOUBLE_EQ(radial.power[c][r], c == 0 ? 1.0 : (c == 1 ? 5.0 : 13.0)) << "ring " << r;
        }
    }
}

TEST(RadialSpectrum, FitRecoversAPowerLawOverTheRingsInRange) {
    RadialSpectrum radial;
    radial.nMaxRadius = 40;
    radial.counts.assign(41, 1);
    for (int c = 0; c < 3; ++c) {
        radial.power[c].assign(41, 0.0);
        for (int r = 1; r <= 40; ++r) {
            radial.power[c][r] = std::pow(10.0, c) * std::pow(r, -1.0 - c);  // slope −1, −2, −3
        }
    }
    radial.power[1][7] = 0.0;    // an empty ring takes no part
    radial.power[2][30] = 50.0;  // nor one outside the range
    for (int c = 0; c < 3; ++c) {
        const PowerLawFit fit = FitPowerLaw(radial, c, {2.0, 20.0});
        EXPECT_NEAR(fit.dSlope, -1.0 - c, 1e-12);
        EXPECT_NEAR(fit.dIntercept, c, 1e-12);
        EXPECT_EQ(fit.nRings, c == 1 ? 18 : 19);
    }
    struct NoFit {
        int c;
        RadiusRange range;
    };
    const NoFit none[] = {{0, {3.2, 3.8}}, {0, {5.0, 5.0}}, {0, {9.0, 2.0}}, {0, {41.0, 90.0}}, {3, {2.0, 20.0}},
                          {-1, {2.0, 20.0}}};
    for (const NoFit& n : none) {
        const PowerLawFit fit = FitPowerLaw(radial, n.c, n.range);
        EXPECT_EQ(fit.nRings, 0) << n.range.first << ".." << n.range.last;
        EXPECT_EQ(fit.dSlope, 0.0);
    }
    // A range reaching beyond the rings is cut to 1 .. nMaxRadius.
    EXPECT_EQ(FitPowerLaw(radial, 0, {-5.0, 100.0}).nRings, 40);
    EXPECT_EQ(FitPowerLaw(RadialSpectrum(), 0, {2.0, 20.0}).nRings, 0);
}

TEST(RadialSpectrum, DefaultRangeRunsFromTwoToAQuarterOfTheShorterSide) {
    EXPECT_EQ(DefaultFitRange({1920, 960}).first, 2.0);
    EXPECT_EQ(DefaultFitRange({1920, 960}).last, 240.0);
    EXPECT_EQ(DefaultFitRange({320, 480}).last, 80.0);
}

// --- The slope of a picture after the Fourier operations -------------------------------

namespace {

struct Step {
    DistributionFunc fn;
    double param;
};

struct SlopeCase {
    const char* name;
    std::vector<Step> steps;  // operations giving the picture, each on the previous Result
    double slope;             // its expected slope in every channel
    double tolerance;
    double power;             // then (De) Amplification with this exponent (0: none)
};

std::ostream& operator<<(std::ostream& os, const SlopeCase& c) {
    return os << c.name;
}

class PictureSlope : public testing::TestWithParam<SlopeCase> {
protected:
    // The slopes of the three channels of t's picture over the default range.
    static std::array<double, 3> Slopes(EngineWithBuffers& t, CSize size) {
        const RadialSpectrum radial = ComputeRadialSpectrum(PictureSpectrum(*t.engine, t.Pixels()), size);
        std::array<double, 3> slopes{};
        for (int c = 0; c < 3; ++c) {
            const PowerLawFit fit = FitPowerLaw(radial, c, DefaultFitRange(size));
            EXPECT_EQ(fit.nRings, 59);
            slopes[c] = fit.dSlope;
        }
        return slopes;
    }

    // One operation on t's picture, rebuilt into bytes as the Result is.
    static void Apply(EngineWithBuffers& t, const Step& step) {
        WeighAndRebuild(t, step.fn, step.param);
        t.engine->ToPicture(t.Pixels(), t.doubles.data());
    }
};

}  // namespace

// Measured on the bytes of the rebuilt picture, as a user measures a saved Result.
TEST_P(PictureSlope, MatchesTheOperations) {
    const SlopeCase& c = GetParam();
    const CSize size{320, 240};
    ScriptedShell shell;
    EngineWithBuffers t(size.cx, size.cy);  // white noise
    for (const Step& step : c.steps) {
        Apply(t, step);
    }
    const std::array<double, 3> before = Slopes(t, size);
    for (const double slope : before) {
        EXPECT_NEAR(slope, c.slope, c.tolerance);
    }
    if (c.power == 0.0) {
        return;
    }
    Apply(t, {DistributionPower, c.power});
    const std::array<double, 3> after = Slopes(t, size);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(after[k], c.power * before[k], 0.1) << "channel " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Operations, PictureSlope,
    testing::Values(SlopeCase{"WhiteNoise", {}, 0.0, 0.1, 0.0},
                    SlopeCase{"InvR", {{DistributionInvR, 0.5}}, -2.0, 0.1, 0.0},
                    SlopeCase{"InvR2", {{DistributionInvR2, 0.5}}, -4.0, 0.15, 0.0},
                    SlopeCase{"InvRThenPowerHalf", {{DistributionInvR, 0.5}}, -2.0, 0.1, 0.5},
                    SlopeCase{"InvRThenPowerOneAndAHalf", {{DistributionInvR, 0.5}}, -2.0, 0.1, 1.5},
                    SlopeCase{"InvR2ThenPowerHalf", {{DistributionInvR2, 0.5}}, -4.0, 0.15, 0.5}),
    [](const testing::TestParamInfo<SlopeCase>& info) { return std::string(info.param.name); });
