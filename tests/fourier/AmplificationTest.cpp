// (De) Amplification: the same results as the plain power where that is finite,
// and the mathematical limits where the plain power overflows or underflows.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/ScriptedShell.h"
#include "support/TestPictures.h"
#include "support/WholeOperation.h"

namespace {

// DistributionPower called through a pointer of its own, so ApplyDistribution
// weighs element by element with the plain formula.
double PlainPower(double dMagnitude, double dParam, double dPower, int u, int v) {
    return DistributionPower(dMagnitude, dParam, dPower, u, v);
}

// Forward transform, weighting, normalisation to the picture's statistics, inverse.
std::vector<double> Rebuild(EngineWithBuffers& t, DistributionFunc fn, double p) {
    WeighAndRebuild(t, fn, p);
    return t.doubles;
}

}  // namespace

TEST(Amplification, GivesThePlainPowerResultWhereThatIsFinite) {
    ScriptedShell shell;
    for (const double p : {0.0, 0.37, 1.0, 1.7, 3.0, 20.0, -0.5, -2.0}) {
        SCOPED_TRACE(p);
        EngineWithBuffers plain(20, 18);
        EngineWithBuffers relative(20, 18);
        const std::vector<double> expected = Rebuild(plain, PlainPower, p);
        const std::vector<double> result = Rebuild(relative, DistributionPower, p);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_TRUE(std::isfinite(expected[i]));
            ASSERT_NEAR(result[i], expected[i], 1e-12) << i;
        }
    }
    EXPECT_TRUE(shell.Messages().empty());
}

// Exponents whose plain power overflows (or underflows to 0/0) still rebuild
// each channel with the Original's average and deviation; a huge one keeps
// only the strongest frequency of each channel and its mirror image, so each
// channel rebuilds as a single cosine around its average.
TEST(Amplification, ExtremeExponentsKeepTheStrongestFrequencies) {
    for (const double p : {250.0, 1e6, 1e308, -100.0, -1e308}) {
        SCOPED_TRACE(p);
        ScriptedShell shell;
        EngineWithBuffers t(20, 18);
        const CFourierTransform& e = *t.engine;
        const std::vector<double> doubles = Rebuild(t, DistributionPower, p);
        const double averages[3] = {e.m_dAverageBlue, e.m_dAverageGreen, e.m_dAverageRed};
        const double deviations[3] = {e.m_dVariationBlue, e.m_dVariationGreen, e.m_dVariationRed};
        for (int c = 0; c < 3; ++c) {
            double sum = 0.0;
            double squares = 0.0;
            for (int y = 0; y < 18; ++y) {
                for (int x = 0; x < 20; ++x) {
                    const double d = doubles[e.PixelIndex(x, y, c)];
                    ASSERT_TRUE(std::isfinite(d));
                    sum += d;
                    squares += d * d;
                }
            }
            const double mean = sum / (20 * 18);
            EXPECT_NEAR(mean, averages[c], 1e-9) << "channel " << c;
            EXPECT_NEAR(std::sqrt(squares / (20 * 18) - mean * mean), deviations[c], 1e-6) << "channel " << c;
        }
        EXPECT_TRUE(shell.Messages().empty());
        if (std::fabs(p) < 1e300) {
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            int kept = 0;
            for (int v = -9; v < 9; ++v) {
                for (int u = -10; u < 10; ++u) {
                    const CComplex z = t.spectrum[e.SpectrumIndex(u, v, c)];
                    kept += (u != 0 || v != 0) && std::hypot(z.m_re, z.m_im) > 0.0;
                }
            }
            EXPECT_EQ(kept, 2) << "channel " << c;
        }
    }
}
