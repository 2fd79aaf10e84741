// The direct transforms against the defining sums, computed here independently.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "support/ScriptedShell.h"
#include "support/TestPictures.h"

namespace {

using Cx = std::complex<double>;
// Pi to double precision, used by both reference sums below.
constexpr double kPi = 3.14159265358979323846;

// G(u, v) = 1/(W·H) Σ f(x, y) e^(−2πi(u(x−hw)/W + v(y−hh)/H)).
Cx BruteForward(const std::uint8_t* bits, int w, int h, int stride, int c, int u, int v) {
    // The picture has three bytes per pixel and rows `stride` bytes apart. Phases are measured
    // from pixel (w/2, h/2), so for w = 12, x = 6 adds no phase.
    Cx sum = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double phase = -2 * kPi * (double(u) * (x - w / 2) / w + double(v) * (y - h / 2) / h);
            sum += double(bits[y * stride + 3 * x + c]) * Cx(std::cos(phase), std::sin(phase));
        }
    }
    return sum / double(w * h);
}

// f(x, y) = Re Σ G(u, v) e^(+2πi(u(x−hw)/W + v(y−hh)/H)).
double BruteInverse(const CFourierTransform& e, const CComplex* spectrum, int x, int y, int c) {
    // Sums every stored frequency, u in [−w/2, w/2) and v in [−h/2, h/2), with no 1/(W·H), and
    // keeps the real part. That gives a real reference value even for spectra that are not
    // conjugate-symmetric.
    const int w = e.m_sizePicture.cx, h = e.m_sizePicture.cy;
    Cx sum = 0;
    for (int v = -h / 2; v < h / 2; ++v) {
        for (int u = -w / 2; u < w / 2; ++u) {
            const CComplex g = spectrum[e.SpectrumIndex(u, v, c)];
            const double phase = 2 * kPi * (double(u) * (x - w / 2) / w + double(v) * (y - h / 2) / h);
            sum += Cx(g.m_re, g.m_im) * Cx(std::cos(phase), std::sin(phase));
        }
    }
    return sum.real();
}

// Each case is a picture size; the suite is instantiated with the accepted sizes below.
class DirectTransform : public testing::TestWithParam<CSize> {};

}  // namespace

TEST_P(DirectTransform, ForwardMatchesTheDefiningSum) {
    const auto [w, h] = GetParam();
    EngineWithBuffers t(w, h);
    t.engine->ForwardDirect(t.Pixels(), t.spectrum.data(), t.flags.data());
    // The engine's row length in bytes, used here as the stride into Pixels().
    const int stride = t.engine->m_sizeBits.cx;
    for (int c = 0; c < 3; ++c) {
        for (int v = -h / 2; v < h / 2; ++v) {
            for (int u = -w / 2; u < w / 2; ++u) {
                const Cx expected = BruteForward(t.Pixels(), w, h, stride, c, u, v);
                const CComplex got = t.spectrum[t.engine->SpectrumIndex(u, v, c)];
                ASSERT_NEAR(got.m_re, expected.real(), 1e-9) << "u=" << u << " v=" << v << " c=" << c;
                ASSERT_NEAR(got.m_im, expected.imag(), 1e-9) << "u=" << u << " v=" << v << " c=" << c;
            }
        }
    }
}

TEST_P(DirectTransform, InverseMatchesTheDefiningSumWithoutSymmetry) {
    const auto [w, h] = GetParam();
    EngineWithBuffers t(w, h);
    // A random spectrum has no conjugate symmetry. InverseDirect must therefore match the full
    // sum, not one that assumes the mirror half.
    const std::vector<CComplex> spectrum = MakeRandomSpectrum(t.spectrum.size());
    t.engine->InverseDirect(t.doubles.data(), spectrum.data(), t.flags.data());
    for (int c = 0; c < 3; ++c) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                ASSERT_NEAR(t.doubles[t.engine->PixelIndex(x, y, c)], BruteInverse(*t.engine, spectrum.data(), x, y, c),
                            1e-9)
                    << "x=" << x << " y=" << y << " c=" << c;
            }
        }
    }
}

TEST_P(DirectTransform, RoundTripGivesBackTheBytes) {
    const auto [w, h] = GetParam();
    EngineWithBuffers t(w, h);
    t.engine->ForwardDirect(t.Pixels(), t.spectrum.data(), t.flags.data());
    t.engine->InverseDirect(t.doubles.data(), t.spectrum.data(), t.flags.data());
    // The doubles must come within 1e-6 of the original bytes. ToPicture's rounding then has to
    // give the bytes back exactly.
    const std::size_t bytes = t.doubles.size();
    for (std::size_t i = 0; i < bytes; ++i) {
        ASSERT_NEAR(t.doubles[i], t.Pixels()[i], 1e-6) << i;
    }
    std::vector<std::uint8_t> rebuilt(bytes);
    t.engine->ToPicture(rebuilt.data(), t.doubles.data());
    EXPECT_TRUE(std::equal(rebuilt.begin(), rebuilt.end(), t.Pixels()));
}

// A real picture gives G(−u, −v) = conj G(u, v). The loops start at −h/2 + 1 and −w/2 + 1 because
// the mirror of −h/2 is h/2, which is not stored: h = 10 keeps v from −5 to 4 only.
TEST_P(DirectTransform, SpectrumIsConjugateSymmetric) {
    const auto [w, h] = GetParam();
    EngineWithBuffers t(w, h);
    t.engine->ForwardDirect(t.Pixels(), t.spectrum.data(), t.flags.data());
    for (int c = 0; c < 3; ++c) {
        const CComplex zero = t.spectrum[t.engine->SpectrumIndex(0, 0, c)];
        EXPECT_NEAR(zero.m_im, 0.0, 1e-12);  // the table's sin 0 is cos(3π/2), not exactly 0
        for (int v = -h / 2 + 1; v < h / 2; ++v) {
            for (int u = -w / 2 + 1; u < w / 2; ++u) {
                const CComplex a = t.spectrum[t.engine->SpectrumIndex(u, v, c)];
                const CComplex b = t.spectrum[t.engine->SpectrumIndex(-u, -v, c)];
                ASSERT_NEAR(a.m_re, b.m_re, 1e-9);
                ASSERT_NEAR(a.m_im, -b.m_im, 1e-9);
            }
        }
    }
}

// Power-of-two tables, mixed 2·3·5 tables, W ≠ H and the smallest sizes.
INSTANTIATE_TEST_SUITE_P(AcceptedSizes, DirectTransform,
                         testing::Values(CSize{4, 2}, CSize{8, 6}, CSize{8, 8}, CSize{16, 8}, CSize{12, 10},
                                         CSize{20, 18}, CSize{24, 16}, CSize{36, 30}, CSize{32, 32}),
                         SizeCaseName);

// Clearing m_bPowerOfTwo sends power-of-two sizes down the engine's other indexing path. Spectra
// and pictures must be bit-identical, so EXPECT_EQ is used, not a tolerance.
TEST(DirectTransformPaths, RemainderAndMaskGiveIdenticalResults) {
    for (CSize size : {CSize{8, 8}, CSize{16, 8}, CSize{32, 16}}) {
        EngineWithBuffers mask(size.cx, size.cy);
        ASSERT_TRUE(mask.engine->m_bPowerOfTwo);
        EngineWithBuffers remainder(size.cx, size.cy);
        remainder.engine->m_bPowerOfTwo = false;

        mask.engine->ForwardDirect(mask.Pixels(), mask.spectrum.data(), mask.flags.data());
        remainder.engine->ForwardDirect(remainder.Pixels(), remainder.spectrum.data(), remainder.flags.data());
        EXPECT_EQ(mask.spectrum, remainder.spectrum);

        mask.engine->InverseDirect(mask.doubles.data(), mask.spectrum.data(), mask.flags.data());
        remainder.engine->InverseDirect(remainder.doubles.data(), remainder.spectrum.data(), remainder.flags.data());
        EXPECT_EQ(mask.doubles, remainder.doubles);
    }
}

TEST(DirectTransformCases, UniformChannelHasOnlyTheZeroFrequency) {
    EngineWithBuffers t(12, 10);
    // Green is 200 everywhere, with blue 0 and red 34. Only green is checked: its zero frequency
    // is the average, 200, and every other frequency is 0.
    t.picture = MakePicture24(12, 10, [](int, int, int c) { return std::uint8_t(c == 1 ? 200 : 17 * c); });
    t.engine->ForwardDirect(t.Pixels(), t.spectrum.data(), t.flags.data());
    for (int v = -5; v < 5; ++v) {
        for (int u = -6; u < 6; ++u) {
            const CComplex g = t.spectrum[t.engine->SpectrumIndex(u, v, 1)];
            const double expected = (u == 0 && v == 0) ? 200.0 : 0.0;
            EXPECT_NEAR(g.m_re, expected, 1e-12);
            EXPECT_NEAR(g.m_im, 0.0, 1e-12);
        }
    }
}

TEST(DirectTransformCases, PhasesAreMeasuredFromTheCentrePixel) {
    const int w = 12, h = 10;
    EngineWithBuffers t(w, h);
    // A single 240 at the centre pixel (6, 5) has zero phase for every frequency. Each coefficient
    // of every channel is therefore 240 / 120 = 2 with no imaginary part.
    t.picture = MakePicture24(w, h, [](int x, int y, int) { return std::uint8_t(x == w / 2 && y == h / 2 ? 240 : 0); });
    t.engine->ForwardDirect(t.Pixels(), t.spectrum.data(), t.flags.data());
    for (const CComplex& g : t.spectrum) {
        ASSERT_NEAR(g.m_re, 240.0 / (w * h), 1e-12);
        ASSERT_NEAR(g.m_im, 0.0, 1e-12);
    }
}

TEST(DirectTransformCases, OneFrequencyRebuildsOneCosine) {
    const int w = 20, h = 18;
    EngineWithBuffers t(w, h);
    std::fill(t.spectrum.begin(), t.spectrum.end(), CComplex());
    // One coefficient 5 at (u, v) = (3, −2) in channel 0. Its real part rebuilds 5·cos of that
    // frequency, and the other channels stay 0.
    t.spectrum[t.engine->SpectrumIndex(3, -2, 0)] = {5.0, 0.0};
    t.engine->InverseDirect(t.doubles.data(), t.spectrum.data(), t.flags.data());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double expected = 5.0 * std::cos(2 * kPi * (3.0 * (x - w / 2) / w - 2.0 * (y - h / 2) / h));
            ASSERT_NEAR(t.doubles[t.engine->PixelIndex(x, y, 0)], expected, 1e-12);
            ASSERT_NEAR(t.doubles[t.engine->PixelIndex(x, y, 1)], 0.0, 1e-12);
        }
    }
}

TEST(PictureConversion, ToPictureRoundsClampsAndSparesPadding) {
    // Two pixels a row leave two padding bytes; the engine never touches them.
    auto engine = std::make_unique<CFourierTransform>();
    engine->Setup(2, 1, 8, 1, 4);
    // ToPicture rounds half up (127.5 → 128) and clamps to 0..255 (−0.4 → 0, 300 → 255, −7 → 0).
    // It leaves the two bytes after the 2 × 3 pixel bytes at 77, and FromPicture leaves the
    // matching doubles at −1.
    const std::vector<double> picture = {127.5, -0.4, 255.49, 300.0, 0.49, -7.0, 99.0, 99.0};
    std::vector<std::uint8_t> bits(8, 77);
    engine->ToPicture(bits.data(), picture.data());
    EXPECT_EQ(bits, (std::vector<std::uint8_t>{128, 0, 255, 255, 0, 0, 77, 77}));

    std::vector<double> back(8, -1.0);
    engine->FromPicture(bits.data(), back.data());
    EXPECT_EQ(back, (std::vector<double>{128, 0, 255, 255, 0, 0, -1.0, -1.0}));
}

TEST(PictureConversion, DifferencePictureCentresOn127) {
    auto engine = std::make_unique<CFourierTransform>();
    engine->Setup(2, 1, 8, 1, 4);
    const std::vector<std::uint8_t> orig = {10, 10, 10, 10, 10, 10, 5, 5};
    // Consistent with 127 + 20·(picture − orig), clamped. +6.4 gives 255, −6.4 gives −1 → 0, ±0.05
    // give 128 and 126, and equal values give 127. The two trailing bytes stay 42.
    const std::vector<double> picture = {10, 16.4, 3.6, 10.05, 9.95, 10, 0, 0};
    std::vector<std::uint8_t> out(8, 42);
    engine->DifferencePicture(orig.data(), picture.data(), out.data(), 20.0);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{127, 255, 0, 128, 126, 127, 42, 42}));
}

// A transform can take seconds (fast) or minutes (direct sums): both methods in
// both directions tell the shell each new percentage, ending at 100.
TEST(TransformProgress, BothMethodsBothDirectionsReportEachPercentUpToAHundred) {
    EngineWithBuffers t(20, 18);
    for (const TransformMethod method : {TransformMethod::Direct, TransformMethod::Fast}) {
        // One engine and its buffers serve all four runs. Each inverse rebuilds from the spectrum
        // the preceding forward run left.
        t.engine->SetTransformMethod(method);
        for (const bool forward : {true, false}) {
            SCOPED_TRACE(std::string(method == TransformMethod::Fast ? "fast " : "direct ") +
                         (forward ? "forward" : "inverse"));
            // A fresh shell for each run collects only that run's progress reports.
            ScriptedShell shell;
            if (forward) {
                t.engine->Forward(t.Pixels(), t.spectrum.data(), t.flags.data());
            } else {
                t.engine->Inverse(t.doubles.data(), t.spectrum.data(), t.flags.data());
            }
            const std::vector<int>& progress = shell.Progress();
            ASSERT_GT(progress.size(), 1u);
            EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
            // Sorted with no adjacent repeats means strictly increasing, so no percentage is
            // reported twice.
            EXPECT_EQ(std::adjacent_find(progress.begin(), progress.end()), progress.end());
            EXPECT_EQ(progress.back(), 100);
        }
    }
}
