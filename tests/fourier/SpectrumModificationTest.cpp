// The weightings, ApplyDistribution, GetSpectrumVariation and
// NormaliseChannel, alone and as whole operations between the transforms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "support/ScriptedShell.h"
#include "support/TestPictures.h"
#include "support/WholeOperation.h"

namespace {

// Used to build the expected cosine in the one-frequency test.
constexpr double kPi = 3.14159265358979323846;

// hypot gives |z| without squaring its parts first.
double Magnitude(const CComplex& z) {
    return std::hypot(z.m_re, z.m_im);
}

}  // namespace

// --- The weighting functions ----------------------------------------------------------

// Each weighting's factor for one element: |F|, the parameter, |F|², the
// frequency (u, v), and the kept frequency for one-frequency.
TEST(Weighting, FactorsForOneElement) {
    // The kept frequency starts at (1, 0); the rows below set their own.
    EXPECT_EQ(g_nFrequencyX, 1);
    // The kept frequency is global; each row below sets it through ScopedFrequency before calling
    // its weighting.
    EXPECT_EQ(g_nFrequencyY, 0);
    // The power field is passed as the separate |F|² argument; −99 marks rows whose weighting must
    // ignore it.
    struct Case {
        const char* name;
        DistributionFunc fn;
        double magnitude, param, power;
        int u, v;
        double expected;
        CSize kept = {1, 0};
    };
    // For 1/R2 at p = 3 and (0, 4), p² + R² = 9 + 16 = 25, and 1 / (25 · 2) = 0.02. For power at
    // |F| = 3 and p = 2, pow(9, 1) / 3 = 3. For 1/e at p = ±2, √(25 / 4) = 2.5.
    const Case cases[] = {
        // sqrt(1 / (p² + R²)) / |F|; the power argument is not used.
        {"1/R", DistributionInvR, 2.0, 3.0, -99.0, 4, 0, 0.1},  // √(1/25) / 2
        {"1/R", DistributionInvR, 0.5, 0.0, 7.0, 1, -1, std::sqrt(2.0)},
        {"1/R", DistributionInvR, 1.0, -2.0, 0.0, -3, 6, std::sqrt(1.0 / 49.0)},
        // 1 / ((p² + R²) · |F|).
        {"1/R2", DistributionInvR2, 2.0, 3.0, -99.0, 0, 4, 0.02},
        {"1/R2", DistributionInvR2, 1.0, 0.0, 1.0, 3, 4, 0.04},
        {"1/R2", DistributionInvR2, 0.25, 1.5, 0.0, -1, 0, 1.0 / (3.25 * 0.25)},
        // b = 1 / (p² + R²); √b · b / |F|.
        {"1/R3", DistributionInvR3, 2.0, 0.0, -99.0, 3, 4, 0.004},  // 0.2 · 0.04 / 2
        {"1/R3", DistributionInvR3, 1.0, 1.0, 0.0, 1, 1, std::sqrt(1.0 / 3.0) / 3.0},
        {"1/R3", DistributionInvR3, 4.0, 2.0, 0.0, 0, -2, std::sqrt(0.125) * 0.125 / 4.0},
        // exp(−√(R² / p²)) / |F|: p is a decay length, its sign does not matter;
        // p = 0 makes R²/0 infinite and the factor 0.
        {"1/e", DistributionExp, 2.0, 2.0, -99.0, 3, 4, std::exp(-2.5) / 2.0},
        {"1/e", DistributionExp, 2.0, -2.0, -99.0, 3, 4, std::exp(-2.5) / 2.0},
        {"1/e", DistributionExp, 0.5, 10.0, 0.0, 0, 1, std::exp(-0.1) / 0.5},
        {"1/e", DistributionExp, 1.0, 0.0, 1.0, 1, 0, 0.0},
        // 1 / |F|.
        {"constant", DistributionConstant, 4.0, 1.0, -99.0, 7, 8, 0.25},
        {"constant", DistributionConstant, 0.1, 123.0, 0.0, 0, 1, 10.0},
        // pow(|F|², p · 0.5) / |F|, the power taken from its own argument.
        {"power", DistributionPower, 3.0, 1.0, 9.0, 5, 5, 1.0},
        {"power", DistributionPower, 3.0, 2.0, 9.0, 0, 1, 3.0},
        {"power", DistributionPower, 3.0, 0.0, 9.0, 0, 1, 1.0 / 3.0},
        {"power", DistributionPower, 3.0, 0.5, 9.0, 0, 1, std::sqrt(3.0) / 3.0},
        {"power", DistributionPower, 2.0, 1.0, 9.0, 0, 1, 1.5},
        // 1 at the kept frequency, 0 elsewhere (its mirror image included).
        {"one", DistributionOneFrequency, 5.0, 1.0, 25.0, 1, 0, 1.0},
        {"one", DistributionOneFrequency, 5.0, 1.0, 25.0, -1, 0, 0.0},
        {"one", DistributionOneFrequency, 5.0, 1.0, 25.0, 0, 1, 0.0},
        {"one", DistributionOneFrequency, 5.0, 1.0, 25.0, 1, 1, 0.0},
        {"one", DistributionOneFrequency, 0.5, 0.0, 0.25, 2, -3, 1.0, {2, -3}},
        {"one", DistributionOneFrequency, 0.5, 0.0, 0.25, 1, 0, 0.0, {2, -3}},
        {"one", DistributionOneFrequency, 0.5, 0.0, 0.25, -2, 3, 0.0, {2, -3}},
    };
    // Each row's kept frequency is set before its call, so one-frequency rows with and without
    // their own kept value can be mixed.
    for (const Case& k : cases) {
        const ScopedFrequency kept(k.kept.cx, k.kept.cy);
        EXPECT_DOUBLE_EQ(k.fn(k.magnitude, k.param, k.power, k.u, k.v), k.expected)
            << k.name << " at |F| " << k.magnitude << ", p " << k.param << ", (" << k.u << ", " << k.v << ")";
    }
}

// --- ApplyDistribution and GetSpectrumVariation on a made-up spectrum -------------------

TEST(ApplyDistribution, SkipsTheCentreAndTinyElements) {
    // Every element is (3, −4) with magnitude 5, except the three overwritten below.
    EngineWithBuffers t(12, 10);
    const CFourierTransform& e = *t.engine;
    std::fill(t.spectrum.begin(), t.spectrum.end(), CComplex(3.0, -4.0));
    const CComplex centre(17.0, 1e-13);
    const CComplex tiny(1e-11, -1e-11);  // power 2e-22 ≤ 1e-20
    // The centre has a nonzero imaginary part, so the later exact comparison shows it was left
    // untouched and not rescaled.
    t.spectrum[e.SpectrumIndex(0, 0, 1)] = centre;
    t.spectrum[e.SpectrumIndex(2, -1, 2)] = tiny;
    // Its power of 1e-18 is above the 1e-20 threshold, so the constant weighting multiplies it by
    // 1 / 1e-9 and gives 1.
    t.spectrum[e.SpectrumIndex(-3, 4, 0)] = {1e-9, 0.0};  // power 1e-18 > 1e-20

    e.ApplyDistribution(t.spectrum.data(), 1.0, DistributionConstant);

    EXPECT_EQ(t.spectrum[e.SpectrumIndex(0, 0, 1)], centre);
    EXPECT_EQ(t.spectrum[e.SpectrumIndex(2, -1, 2)], tiny);
    EXPECT_NEAR(t.spectrum[e.SpectrumIndex(-3, 4, 0)].m_re, 1.0, 1e-15);
    EXPECT_EQ(t.spectrum[e.SpectrumIndex(-3, 4, 0)].m_im, 0.0);
    // An ordinary element is divided by its magnitude 5, so its direction stays the same.
    EXPECT_DOUBLE_EQ(t.spectrum[e.SpectrumIndex(1, 0, 2)].m_re, 0.6);  // (3, −4) / 5, phase kept
    EXPECT_DOUBLE_EQ(t.spectrum[e.SpectrumIndex(1, 0, 2)].m_im, -0.8);
}

// Every element is (0, 2): magnitude 2 and power 4, which the weighting below checks on each call.
TEST(ApplyDistribution, PassesTheFrequencyMagnitudeAndPower) {
    EngineWithBuffers t(8, 6);
    const CFourierTransform& e = *t.engine;
    std::fill(t.spectrum.begin(), t.spectrum.end(), CComplex(0.0, 2.0));
    // A weighting that encodes its arguments into the factor.
    e.ApplyDistribution(t.spectrum.data(), 0.5, [](double magnitude, double param, double power, int u, int v) {
        EXPECT_EQ(magnitude, 2.0);
        EXPECT_EQ(power, 4.0);
        EXPECT_EQ(param, 0.5);
        return 100.0 * u + v;
    });
    // The loops cover the whole 8 x 6 grid, u from −4 to 3 and v from −3 to 2, in all three
    // channels.
    for (int c = 0; c < 3; ++c) {
        for (int v = -3; v < 3; ++v) {
            for (int u = -4; u < 4; ++u) {
                const double expected = (u == 0 && v == 0) ? 2.0 : 2.0 * (100.0 * u + v);
                EXPECT_EQ(t.spectrum[e.SpectrumIndex(u, v, c)].m_im, expected) << u << ", " << v;
            }
        }
    }
}

TEST(ApplyDistribution, GivesTheBitsOfEachWeightingAppliedElementByElement) {
    const ScopedFrequency frequency(2, -1);
    EngineWithBuffers t(20, 18);
    const CFourierTransform& e = *t.engine;
    std::vector<CComplex> spectrum = MakeRandomSpectrum(t.spectrum.size(), 7);
    // Its power of 1e-22 is at or below 1e-20, so the element must keep its value.
    spectrum[e.SpectrumIndex(3, 2, 1)] = {1e-11, 0.0};  // too small to weigh
    // A zero element has power 0 and is skipped in the same way, which keeps it from being divided
    // by a zero magnitude.
    spectrum[e.SpectrumIndex(-4, 0, 2)] = {0.0, 0.0};
    // DistributionPower is applied plainly only where its powers stay in range (AmplificationTest).
    const DistributionFunc weightings[] = {DistributionInvR, DistributionInvR2,    DistributionInvR3,
                                           DistributionExp,  DistributionConstant, DistributionOneFrequency};
    for (std::size_t i = 0; i < std::size(weightings); ++i) {
        const DistributionFunc fn = weightings[i];
        // p = 0 and the very large 1000 are included, where some weightings reach their limits.
        for (double p : {0.0, 0.37, 2.0, 1000.0}) {
            // The reference repeats the operation plainly in the same steps: power as re² + im²,
            // magnitude as its square root, then one product. memcmp then demands identical bits,
            // so any other way of computing these fails.
            std::vector<CComplex> expected = spectrum;
            for (int c = 0; c < 3; ++c) {
                for (int v = -9; v < 9; ++v) {
                    for (int u = -10; u < 10; ++u) {
                        CComplex& z = expected[e.SpectrumIndex(u, v, c)];
                        const double power = z.m_re * z.m_re + z.m_im * z.m_im;
                        if ((u != 0 || v != 0) && power > 1e-20) {
                            z *= fn(std::sqrt(power), p, power, u, v);
                        }
                    }
                }
            }
            std::vector<CComplex> weighed = spectrum;
            e.ApplyDistribution(weighed.data(), p, fn);
            ASSERT_EQ(std::memcmp(weighed.data(), expected.data(), expected.size() * sizeof(CComplex)), 0)
                << "weighting " << i << ", p = " << p;
        }
    }
}

// The variation is the square root of the summed power of every element except the centre. In
// channel 1, 25 + 144 = 169 gives 13, and the centre's (100, 5) is ignored.
TEST(GetSpectrumVariation, SumsThePowerWithoutTheCentre) {
    EngineWithBuffers t(12, 10);
    const CFourierTransform& e = *t.engine;
    std::fill(t.spectrum.begin(), t.spectrum.end(), CComplex());
    t.spectrum[e.SpectrumIndex(0, 0, 1)] = {100.0, 5.0};
    t.spectrum[e.SpectrumIndex(1, 0, 1)] = {3.0, 4.0};
    t.spectrum[e.SpectrumIndex(-2, 1, 1)] = {0.0, 12.0};
    t.spectrum[e.SpectrumIndex(-2, 1, 0)] = {7.0, 0.0};
    EXPECT_EQ(e.GetSpectrumVariation(t.spectrum.data(), 1), 13.0);
    // Channel 0 holds only (7, 0), so √49 = 7; the all-zero channel 2 gives 0.
    EXPECT_EQ(e.GetSpectrumVariation(t.spectrum.data(), 0), 7.0);
    EXPECT_EQ(e.GetSpectrumVariation(t.spectrum.data(), 2), 0.0);
}

// --- NormaliseChannel -----------------------------------------------------------------

TEST(NormaliseChannel, ScalesToTheTargetAndSetsTheAverage) {
    // shell.Messages() lists what the engine reported, so the test can require that nothing was
    // shown.
    ScriptedShell shell;
    EngineWithBuffers t(12, 10);
    const CFourierTransform& e = *t.engine;
    std::fill(t.spectrum.begin(), t.spectrum.end(), CComplex());
    t.spectrum[e.SpectrumIndex(0, 0, 2)] = {100.0, 0.5};
    t.spectrum[e.SpectrumIndex(1, 0, 2)] = {3.0, 4.0};
    t.spectrum[e.SpectrumIndex(-1, 0, 2)] = {3.0, -4.0};
    t.spectrum[e.SpectrumIndex(1, 1, 1)] = {9.0, 9.0};
    const std::vector<CComplex> before = t.spectrum;

    // Channel 2's powers are 25 + 25 = 50, so each element is scaled by 20 / √50 ≈ 2.83, and the
    // centre's real part becomes the average argument 42.
    e.NormaliseChannel(t.spectrum.data(), 2, 42.0, 20.0);  // s = √50, f = 20/√50

    const double f = 20.0 / std::sqrt(50.0);
    EXPECT_DOUBLE_EQ(t.spectrum[e.SpectrumIndex(1, 0, 2)].m_re, 3.0 * f);
    EXPECT_DOUBLE_EQ(t.spectrum[e.SpectrumIndex(-1, 0, 2)].m_im, -4.0 * f);
    EXPECT_NEAR(e.GetSpectrumVariation(t.spectrum.data(), 2), 20.0, 1e-12);
    EXPECT_EQ(t.spectrum[e.SpectrumIndex(0, 0, 2)], CComplex(42.0, 0.5));  // imaginary part kept
    // Other channels untouched.
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 2 * 120, t.spectrum.begin()));
    EXPECT_TRUE(shell.Messages().empty());
}

TEST(NormaliseChannel, TooSmallVariationIsReportedAndUsesOne) {
    ScriptedShell shell;
    EngineWithBuffers t(8, 6);
    const CFourierTransform& e = *t.engine;
    std::fill(t.spectrum.begin(), t.spectrum.end(), CComplex());
    // The threshold is the target times 1e-30, here 5e-30; 1e-40 is below it.
    t.spectrum[e.SpectrumIndex(1, 0, 0)] = {1e-40, 0.0};  // s = 1e-40 < 5 · 1e-30

    e.NormaliseChannel(t.spectrum.data(), 0, 9.0, 5.0);

    ASSERT_EQ(shell.Messages().size(), 1u);
    EXPECT_EQ(shell.Messages()[0].text, "Too small variation, result set at 1");
    EXPECT_EQ(shell.Messages()[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(shell.Messages()[0].icon, MessageIcon::None);
    // With the variation taken as 1, the scale is 5 / 1, so 1e-40 becomes 5e-40.
    EXPECT_DOUBLE_EQ(t.spectrum[e.SpectrumIndex(1, 0, 0)].m_re, 5e-40);  // multiplied by s0
    EXPECT_EQ(t.spectrum[e.SpectrumIndex(0, 0, 0)].m_re, 9.0);
}

// With a target of 0, the threshold 0 · 1e-30 is 0 and a variation of 0 is not below it. So no
// message is shown, yet 0 / 0 must not reach any element.
TEST(NormaliseChannel, ZeroVariationToZeroTargetGivesNoNaN) {
    ScriptedShell shell;
    EngineWithBuffers t(12, 10);
    const CFourierTransform& e = *t.engine;
    std::fill(t.spectrum.begin(), t.spectrum.end(), CComplex());
    for (int c = 0; c < 3; ++c) {
        t.spectrum[e.SpectrumIndex(0, 0, c)] = {1.0, 0.0};
        e.NormaliseChannel(t.spectrum.data(), c, 60.0 + c, 0.0);  // s = 0, s0 = 0
    }
    EXPECT_TRUE(shell.Messages().empty());
    for (int c = 0; c < 3; ++c) {
        for (int v = -5; v < 5; ++v) {
            for (int u = -6; u < 6; ++u) {
                const CComplex g = t.spectrum[e.SpectrumIndex(u, v, c)];
                ASSERT_TRUE(std::isfinite(g.m_re) && std::isfinite(g.m_im)) << u << ", " << v;
                EXPECT_EQ(g, (u == 0 && v == 0) ? CComplex(60.0 + c, 0.0) : CComplex()) << u << ", " << v;
            }
        }
    }
    // With only the centre left, the rebuilt picture is flat at each channel's average, 60 + c,
    // both as doubles and as bytes.
    t.engine->Inverse(t.doubles.data(), t.spectrum.data(), t.flags.data());
    std::vector<std::uint8_t> bits(t.doubles.size(), 0);
    t.engine->ToPicture(bits.data(), t.doubles.data());
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 12; ++x) {
            for (int c = 0; c < 3; ++c) {
                ASSERT_NEAR(t.doubles[e.PixelIndex(x, y, c)], 60.0 + c, 1e-12);
                ASSERT_EQ(bits[e.PixelIndex(x, y, c)], 60 + c);
            }
        }
    }
}

// --- Whole operations: forward, weighting, normalisation, inverse ----------------------

class WholeOperation : public testing::TestWithParam<CSize> {};

// Power 1 gives the factor pow(|F|², 0.5) / |F| = 1, and the normalisation targets are the
// picture's own statistics. The rebuilt doubles must therefore come back within 1e-6 of the source
// bytes and round to them exactly.
TEST_P(WholeOperation, AmplificationWithPowerOneRebuildsTheOriginal) {
    ScriptedShell shell;
    const auto [w, h] = GetParam();
    EngineWithBuffers t(w, h);
    CFourierTransform& e = *t.engine;
    // WeighAndRebuild leaves the rebuilt values in t.doubles, which ToPicture then turns into
    // bytes.
    WeighAndRebuild(t, DistributionPower, 1.0);

    std::vector<std::uint8_t> rebuilt(t.doubles.size(), 0);
    e.ToPicture(rebuilt.data(), t.doubles.data());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 3; ++c) {
                const int j = e.PixelIndex(x, y, c);
                ASSERT_NEAR(t.doubles[j], t.Pixels()[j], 1e-6) << x << ", " << y << ", " << c;
                ASSERT_EQ(rebuilt[j], t.Pixels()[j]) << x << ", " << y << ", " << c;
            }
        }
    }
    EXPECT_TRUE(shell.Messages().empty());
}

TEST_P(WholeOperation, ConstantGivesMagnitudeOneAndKeepsPhases) {
    const auto [w, h] = GetParam();
    EngineWithBuffers t(w, h);
    CFourierTransform& e = *t.engine;
    e.Forward(t.Pixels(), t.spectrum.data(), t.flags.data());
    const std::vector<CComplex> before = t.spectrum;

    e.ApplyDistribution(t.spectrum.data(), 1.0, DistributionConstant);

    for (int c = 0; c < 3; ++c) {
        for (int v = -h / 2; v < h / 2; ++v) {
            for (int u = -w / 2; u < w / 2; ++u) {
                const int k = e.SpectrumIndex(u, v, c);
                const CComplex was = before[k];
                const CComplex now = t.spectrum[k];
                // The centre and elements at or below the 1e-20 power threshold must come out bit
                // for bit unchanged.
                if ((u == 0 && v == 0) || was.m_re * was.m_re + was.m_im * was.m_im <= 1e-20) {
                    EXPECT_EQ(now, was);
                    continue;
                }
                ASSERT_NEAR(Magnitude(now), 1.0, 1e-12) << u << ", " << v << ", " << c;
                // Same direction: now = was / |was|.
                ASSERT_NEAR(now.m_re, was.m_re / Magnitude(was), 1e-12);
                ASSERT_NEAR(now.m_im, was.m_im / Magnitude(was), 1e-12);
            }
        }
    }
}

// Only G(1, 0) survives, and its mirror (−1, 0) is weighted to 0. After normalisation |G(1, 0)| is
// therefore the whole variation s0. The rebuilt rows are a + s0 · cos(2π(x − w / 2) / w + phase),
// whose mean over a period is a and whose RMS deviation is s0 / √2.
TEST_P(WholeOperation, OneFrequencyRebuildsTheAveragePlusOneCosine) {
    ScriptedShell shell;
    const ScopedFrequency frequency(1, 0);
    const auto [w, h] = GetParam();
    EngineWithBuffers t(w, h);
    CFourierTransform& e = *t.engine;
    WeighAndRebuild(t, DistributionOneFrequency, 1.0);

    EXPECT_TRUE(shell.Messages().empty());
    for (int c = 0; c < 3; ++c) {
        // a and s0 are the channel's target average and variation, read from the engine.
        const double a = Average(e, c);
        const double s0 = Variation(e, c);
        const CComplex g = t.spectrum[e.SpectrumIndex(1, 0, c)];
        EXPECT_NEAR(Magnitude(g), s0, 1e-9);
        const double phase = std::atan2(g.m_im, g.m_re);
        double sum = 0.0;
        double squares = 0.0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const double value = t.doubles[e.PixelIndex(x, y, c)];
                const double expected = a + s0 * std::cos(2 * kPi * (x - w / 2) / w + phase);
                ASSERT_NEAR(value, expected, 1e-9) << x << ", " << y << ", " << c;
                sum += value;
                squares += (value - a) * (value - a);
            }
        }
        EXPECT_NEAR(sum / (w * h), a, 1e-9);
        EXPECT_NEAR(std::sqrt(squares / (w * h)), s0 / std::sqrt(2.0), 1e-9);
    }
}

// The centre is never weighted and every other factor is 0, so each channel's variation is 0,
// below the threshold. That gives one message per channel, and every rebuilt pixel sits at the
// average.
TEST_P(WholeOperation, OneFrequencyAtTheCentreLeavesEachChannelAtItsAverage) {
    ScriptedShell shell;
    const ScopedFrequency frequency(0, 0);
    const auto [w, h] = GetParam();
    EngineWithBuffers t(w, h);
    CFourierTransform& e = *t.engine;
    WeighAndRebuild(t, DistributionOneFrequency, 1.0);

    ASSERT_EQ(shell.Messages().size(), 3u);  // one per channel
    for (const ScriptedShell::Message& m : shell.Messages()) {
        EXPECT_EQ(m.text, "Too small variation, result set at 1");
        EXPECT_EQ(m.buttons, MessageButtons::Ok);
        EXPECT_EQ(m.icon, MessageIcon::None);
    }
    for (int c = 0; c < 3; ++c) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                ASSERT_NEAR(t.doubles[e.PixelIndex(x, y, c)], Average(e, c), 1e-9) << x << ", " << y << ", " << c;
            }
        }
    }
}

TEST_P(WholeOperation, TheCentreKeepsItsValueThroughEveryWeighting) {
    const auto [w, h] = GetParam();
    EngineWithBuffers t(w, h);
    CFourierTransform& e = *t.engine;
    e.Forward(t.Pixels(), t.spectrum.data(), t.flags.data());
    const std::vector<CComplex> forward = t.spectrum;
    // DistributionPower is included here, since only the centre, which no weighting touches, is
    // checked.
    const DistributionFunc all[] = {DistributionInvR, DistributionInvR2, DistributionInvR3, DistributionExp,
                                    DistributionConstant, DistributionPower, DistributionOneFrequency};
    for (DistributionFunc fn : all) {
        t.spectrum = forward;
        e.ApplyDistribution(t.spectrum.data(), 2.0, fn);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(t.spectrum[e.SpectrumIndex(0, 0, c)], forward[e.SpectrumIndex(0, 0, c)]);
        }
    }
}

// From one forward spectrum, each operation is weighted and normalised, then checked twice. The
// spectrum's variation and average must match the targets, and after the inverse the pixels' mean
// and RMS deviation must match them to 1e-9.
TEST_P(WholeOperation, EveryOperationRebuildsTheTargetStatistics) {
    ScriptedShell shell;
    const auto [w, h] = GetParam();
    EngineWithBuffers t(w, h);
    CFourierTransform& e = *t.engine;
    // The statistics come from the unaltered picture before any weighting, so they serve as
    // targets for every operation below.
    e.ComputeStatistics(t.Pixels());
    e.Forward(t.Pixels(), t.spectrum.data(), t.flags.data());
    const std::vector<CComplex> forward = t.spectrum;
    const struct {
        DistributionFunc fn;
        double param;
    } operations[] = {{DistributionInvR, 2.0},     {DistributionInvR2, 0.0},   {DistributionInvR3, 1.5},
                      {DistributionExp, 3.0},      {DistributionConstant, 1.0}, {DistributionPower, 0.5},
                      {DistributionPower, 1.7}};
    for (const auto& op : operations) {
        // Each operation starts again from a copy of the forward spectrum, so no weighting
        // compounds on another.
        t.spectrum = forward;
        e.ApplyDistribution(t.spectrum.data(), op.param, op.fn);
        NormaliseAll(e, t.spectrum.data());
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(e.GetSpectrumVariation(t.spectrum.data(), c), Variation(e, c), 1e-9);
            // The average must match exactly, since normalisation writes it straight into the
            // centre's real part.
            EXPECT_EQ(e.GetSpectrumAverage(t.spectrum.data(), c), Average(e, c));
        }
        // A conjugate-symmetric spectrum rebuilds with the same statistics.
        e.Inverse(t.doubles.data(), t.spectrum.data(), t.flags.data());
        for (int c = 0; c < 3; ++c) {
            double sum = 0.0;
            double squares = 0.0;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    sum += t.doubles[e.PixelIndex(x, y, c)];
                }
            }
            const double mean = sum / (w * h);
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const double d = t.doubles[e.PixelIndex(x, y, c)] - mean;
                    squares += d * d;
                }
            }
            EXPECT_NEAR(mean, Average(e, c), 1e-9);
            EXPECT_NEAR(std::sqrt(squares / (w * h)), Variation(e, c), 1e-9);
        }
    }
    EXPECT_TRUE(shell.Messages().empty());
}

// With p = 0 the factor is 1 / (R² · |F|), so magnitudes become 1 / R²: 1 at (1, 0) and 1 / 25 at
// (3, 4) and its mirror.
TEST(WholeOperationCases, InvR2WithZeroParameterBeforeNormalisation) {
    EngineWithBuffers t(12, 10);
    CFourierTransform& e = *t.engine;
    e.Forward(t.Pixels(), t.spectrum.data(), t.flags.data());
    e.ApplyDistribution(t.spectrum.data(), 0.0, DistributionInvR2);
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(Magnitude(t.spectrum[e.SpectrumIndex(1, 0, c)]), 1.0, 1e-12);
        EXPECT_NEAR(Magnitude(t.spectrum[e.SpectrumIndex(3, 4, c)]), 1.0 / 25.0, 1e-12);
        EXPECT_NEAR(Magnitude(t.spectrum[e.SpectrumIndex(-3, -4, c)]), 1.0 / 25.0, 1e-12);
    }
}

// A flat picture has no variation, so normalisation runs with a target of 0. The result must stay
// finite and round back to the same bytes without any message.
TEST(WholeOperationCases, UniformPictureStaysUniformWithoutNaN) {
    ScriptedShell shell;
    EngineWithBuffers t(12, 10);
    CFourierTransform& e = *t.engine;
    // Channel c is set to 90 · c, giving 0, 90 and 180 in every pixel.
    t.picture = MakePicture24(12, 10, [](int, int, int c) { return std::uint8_t(c == 0 ? 0 : 90 * c); });
    e.ComputeStatistics(t.Pixels());
    ASSERT_EQ(e.m_dVariationBlue, 0.0);
    e.Forward(t.Pixels(), t.spectrum.data(), t.flags.data());
    e.ApplyDistribution(t.spectrum.data(), 1.0, DistributionConstant);
    NormaliseAll(e, t.spectrum.data());
    e.Inverse(t.doubles.data(), t.spectrum.data(), t.flags.data());
    std::vector<std::uint8_t> rebuilt(t.doubles.size(), 0);
    e.ToPicture(rebuilt.data(), t.doubles.data());
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 12; ++x) {
            for (int c = 0; c < 3; ++c) {
                const int j = e.PixelIndex(x, y, c);
                ASSERT_TRUE(std::isfinite(t.doubles[j]));
                ASSERT_NEAR(t.doubles[j], 90.0 * c, 1e-9);
                ASSERT_EQ(rebuilt[j], t.Pixels()[j]);
            }
        }
    }
    EXPECT_TRUE(shell.Messages().empty());
}

// Each instance is named by its size, for example 12x10.
INSTANTIATE_TEST_SUITE_P(SmallSizes, WholeOperation, testing::Values(CSize{12, 10}, CSize{16, 8}, CSize{20, 18}),
                         [](const testing::TestParamInfo<CSize>& info) {
                             return std::to_string(info.param.cx) + "x" + std::to_string(info.param.cy);
                         });
