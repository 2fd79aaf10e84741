// The magnitude and phase pictures of a spectrum: where each frequency shows,
// its level, and spectra the pictures refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <vector>

#include "fourier/RadialSpectrum.h"
#include "fourier/SpectrumPicture.h"
#include "support/ScriptedShell.h"
#include "support/TestPictures.h"
#include "support/WholeOperation.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The bytes of frequency (u, v) in a spectrum picture of `size`.
std::array<std::uint8_t, 3> LevelsAt(const HDIB& dib, CSize size, int u, int v) {
    return StoredPixel(dib, u + size.cx / 2, v + size.cy / 2);
}

// Element (u, v) of channel c in the engine's layout.
CComplex& At(std::vector<CComplex>& spectrum, CSize size, int u, int v, int c) {
    return spectrum[static_cast<std::size_t>(c) * size.cx * size.cy +
                    static_cast<std::size_t>(v + size.cy / 2) * size.cx + (u + size.cx / 2)];
}

const SpectrumColors kBothColors[] = {SpectrumColors::Channels, SpectrumColors::Grey};

}  // namespace

// A picture rebuilt from frequency (3, 2) alone and rounded to bytes, transformed
// again: the picture of its spectrum shows ±(3, 2) and nothing else but the average.
TEST(SpectrumPicture, OneFrequencyShowsAsTwoPointsAboutTheCentre) {
    const CSize size{64, 48};
    EngineWithBuffers t(size.cx, size.cy);
    {
        ScopedFrequency frequency(3, 2);
        WeighAndRebuild(t, DistributionOneFrequency, 1.0);
    }
    t.engine->ToPicture(t.Pixels(), t.doubles.data());
    const std::vector<CComplex> spectrum = PictureSpectrum(*t.engine, t.Pixels());

    // Rounding the picture to bytes leaves noise at every frequency, which the
    // logarithm lifts to just under half of white; the two points stand at white.
    constexpr int kNoiseFloor = 128;
    for (SpectrumColors colors : kBothColors) {
        SCOPED_TRACE(colors == SpectrumColors::Grey ? "grey" : "channels");
        const HDIB dib = SpectrumMagnitudeDib(spectrum, size, colors);
        ASSERT_TRUE(dib);
        int brightestLevel = 0;
        for (int v = -size.cy / 2; v < size.cy / 2; ++v) {
            for (int u = -size.cx / 2; u < size.cx / 2; ++u) {
                const auto levels = LevelsAt(dib, size, u, v);
                const int darkest = *std::min_element(levels.begin(), levels.end());
                const int brightest = *std::max_element(levels.begin(), levels.end());
                if ((u == 3 && v == 2) || (u == -3 && v == -2)) {
                    EXPECT_GE(darkest, 200) << "at " << u << ", " << v;
                    brightestLevel = std::max(brightestLevel, brightest);
                } else if (u != 0 || v != 0) {
                    EXPECT_LE(brightest, kNoiseFloor) << "at " << u << ", " << v;
                }
            }
        }
        EXPECT_EQ(brightestLevel, 255);
    }
}

// Levels against ln(1 + W·H·|G|) computed here, on a spectrum with no symmetry.
TEST(SpectrumPicture, MagnitudeLevelsFollowTheLogarithmScaledToTheLargestOffCentre) {
    const CSize size{12, 8};
    std::vector<CComplex> spectrum = MakeRandomSpectrum(3 * 12 * 8, 7);
    At(spectrum, size, 0, 0, 1) = {1000.0, 0.0};  // an average far above the rest
    for (SpectrumColors colors : kBothColors) {
        SCOPED_TRACE(colors == SpectrumColors::Grey ? "grey" : "channels");
        const bool grey = colors == SpectrumColors::Grey;
        auto value = [&](int u, int v, int c) {
            auto g = [&](int k) { return std::complex(At(spectrum, size, u, v, k).m_re, At(spectrum, size, u, v, k).m_im); };
            const std::complex<double> z = grey ? (g(0) + g(1) + g(2)) / 3.0 : g(c);
            return std::log1p(12.0 * 8.0 * std::abs(z));
        };
        double largest = 0.0;
        for (int v = -4; v < 4; ++v) {
            for (int u = -6; u < 6; ++u) {
                for (int c = 0; c < 3; ++c) {
                    largest = (u == 0 && v == 0) ? largest : std::max(largest, value(u, v, c));
                }
            }
        }
        const HDIB dib = SpectrumMagnitudeDib(spectrum, size, colors);
        ASSERT_TRUE(dib);
        for (int v = -4; v < 4; ++v) {
            for (int u = -6; u < 6; ++u) {
                const auto levels = LevelsAt(dib, size, u, v);
                for (int c = 0; c < 3; ++c) {
                    const double expected = std::min(255.0, 255.0 * value(u, v, c) / largest);
                    EXPECT_NEAR(levels[c], expected, 0.52) << "at " << u << ", " << v << " channel " << c;
                }
            }
        }
        EXPECT_EQ(LevelsAt(dib, size, 0, 0)[1], 255);
    }
}

TEST(SpectrumPicture, UniformPictureShowsTheCentreAloneInWhite) {
    const CSize size{8, 6};
    for (const double average : {0.0, 90.0}) {
        std::vector<CComplex> spectrum(3 * 8 * 6);
        for (int c = 0; c < 3; ++c) {
            At(spectrum, size, 0, 0, c) = {average, 0.0};
        }
        const HDIB dib = SpectrumMagnitudeDib(spectrum, size, SpectrumColors::Channels);
        ASSERT_TRUE(dib);
        for (int v = -3; v < 3; ++v) {
            for (int u = -4; u < 4; ++u) {
                const int expected = (u == 0 && v == 0 && average > 0.0) ? 255 : 0;
                for (const int level : LevelsAt(dib, size, u, v)) {
                    EXPECT_EQ(level, expected) << "at " << u << ", " << v;
                }
            }
        }
    }
}

// −π black, 0 mid grey, π white; each channel in its own byte, or the angle of
// the channels' mean in all three.
TEST(SpectrumPicture, PhaseLevelsRunFromMinusPiToPi) {
    const CSize size{8, 6};
    struct Case {
        int u;
        int v;
        CComplex blue, green, red;
        std::array<std::uint8_t, 3> channels;
        std::uint8_t grey;
    };
    const Case cases[] = {
        {1, 0, {2.0, 0.0}, {0.0, 3.0}, {0.0, -1.0}, {128, 191, 64}, 159},  // 0, π/2, −π/2; mean (2/3, 2/3): π/4
        {-2, 1, {-1.0, 0.0}, {-1.0, -0.0}, {-1.0, 1e-9}, {255, 0, 255}, 255},  // ±π by the sign of the zero
        {3, -3, {1.0, -1.0}, {-1.0, 1.0}, {0.0, 0.0}, {96, 223, 128}, 128},  // −π/4, 3π/4, none; mean 0
    };
    std::vector<CComplex> spectrum(3 * 8 * 6);
    for (const Case& c : cases) {
        At(spectrum, size, c.u, c.v, 0) = c.blue;
        At(spectrum, size, c.u, c.v, 1) = c.green;
        At(spectrum, size, c.u, c.v, 2) = c.red;
    }
    const HDIB channels = SpectrumPhaseDib(spectrum, size, SpectrumColors::Channels);
    const HDIB grey = SpectrumPhaseDib(spectrum, size, SpectrumColors::Grey);
    ASSERT_TRUE(channels && grey);
    for (const Case& c : cases) {
        EXPECT_EQ(LevelsAt(channels, size, c.u, c.v), c.channels) << "at " << c.u << ", " << c.v;
        EXPECT_EQ(LevelsAt(grey, size, c.u, c.v), (std::array<std::uint8_t, 3>{c.grey, c.grey, c.grey}))
            << "at " << c.u << ", " << c.v;
    }
    EXPECT_EQ(LevelsAt(channels, size, 0, 1)[0], 128);  // an empty element has angle 0
}

TEST(SpectrumPicture, SpectraThatDoNotFitTheSizeGiveNoPicture) {
    struct Case {
        CSize size;
        std::size_t elements;
    };
    const Case cases[] = {
        {{8, 6}, 3 * 8 * 6 - 1}, {{8, 6}, 2 * 8 * 6}, {{7, 6}, 3 * 7 * 6}, {{8, 5}, 3 * 8 * 5},
        {{0, 6}, 0},             {{-8, -6}, 3 * 48},
    };
    for (const Case& c : cases) {
        const std::vector<CComplex> spectrum(c.elements);
        EXPECT_FALSE(SpectrumMagnitudeDib(spectrum, c.size, SpectrumColors::Channels));
        EXPECT_FALSE(SpectrumPhaseDib(spectrum, c.size, SpectrumColors::Grey));
        EXPECT_EQ(ComputeRadialSpectrum(spectrum, c.size).nMaxRadius, 0);
    }
}

// A spectrum read from a damaged file may hold anything; every element still
// becomes a level, and the rest of the picture keeps its scale.
TEST(SpectrumPicture, NonFiniteAndHugeElementsStillGiveAPicture) {
    const CSize size{8, 6};
    std::vector<CComplex> spectrum = MakeRandomSpectrum(3 * 8 * 6, 3);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    At(spectrum, size, 1, 1, 0) = {nan, 0.0};
    At(spectrum, size, 2, 1, 1) = {inf, -inf};
    At(spectrum, size, 3, 1, 2) = {1e300, 1e300};
    for (SpectrumColors colors : kBothColors) {
        EXPECT_TRUE(SpectrumMagnitudeDib(spectrum, size, colors));
        EXPECT_TRUE(SpectrumPhaseDib(spectrum, size, colors));
    }
    // Not a number shows black; infinite and huge magnitudes white.
    const HDIB dib = SpectrumMagnitudeDib(spectrum, size, SpectrumColors::Channels);
    EXPECT_EQ(LevelsAt(dib, size, 1, 1)[0], 0);
    EXPECT_EQ(LevelsAt(dib, size, 2, 1)[1], 255);
    EXPECT_EQ(LevelsAt(dib, size, 3, 1)[2], 255);
    EXPECT_LT(LevelsAt(dib, size, 1, 2)[0], 255);
}
