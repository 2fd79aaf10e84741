// Per-channel averages and standard deviations, from a picture or a
// spectrum, and the per-pixel colour transform of the Result.
#include <algorithm>
#include <cmath>
#include <limits>

#include "fourier/FourierTransform.h"
#include "fourier/GammaCurve.h"
#include "fourier/RowSplit.h"

namespace {

// 1/255 as the program has always written it.
constexpr double kInv255 = 0.00392156862745098;

}  // namespace

// Maps the gamma setting to the factor f = ((100 − nGamma)/nGamma)² used by GammaCurve. For
// example, 25 gives (75/25)² = 9, 50 gives 1 and 100 gives 0. Setting 0 would divide by zero, so
// it returns infinity, and GammaCurve handles that setting as a step instead.
double GammaFactor(int nGamma) {
    if (nGamma == 0) {
        return std::numeric_limits<double>::infinity();
    }
    const double g = (100.0 - nGamma) / nGamma;
    return g * g;
}

// Computes t/(t·(1 − f)/255 + f). This keeps 0 at 0 and 255 at 255 for any finite f. With f = 9
// (setting 25), t = 127.5 gives 127.5/(0.5·(−8) + 9) = 25.5, which darkens the value. With f = 1/9
// (setting 75), the same t gives 127.5/(5/9) = 229.5, which lightens it.
double GammaCurve(double t, int nGamma, double dFactor) {
    // With f = 1 the formula reduces to t, so the setting 50 skips the division.
    if (nGamma == 50) {
        return t;
    }
    if (nGamma == 0) {  // G = ∞: a step at 255
        return t >= 255.0 ? 255.0 : 0.0;
    }
    if (nGamma == 100) {  // G = 0: a step at 0 (t = 0 would be 0/0)
        return t > 0.0 ? 255.0 : 0.0;
    }
    return t / (t * kInv255 * (1.0 - dFactor) + dFactor);
}

// Takes two passes over the pixels. The first pass sums each channel to get its mean. The second
// sums squared deviations from that mean, which keeps the precision that a single pass of E[x²] −
// E[x]² would lose. Each pixel's three bytes are read as blue, green, red from PixelIndex(x, y,
// 0).
void CFourierTransform::ComputeStatistics(const std::uint8_t* pBits) {
    double s0 = 0.0;
    double s1 = 0.0;
    double s2 = 0.0;
    for (int y = 0; y < m_sizePicture.cy; ++y) {
        for (int x = 0; x < m_sizePicture.cx; ++x) {
            const int j = PixelIndex(x, y, 0);
            s0 += pBits[j];
            s1 += pBits[j + 1];
            s2 += pBits[j + 2];
        }
    }
    // The product W·H is formed in int before it is converted.
    const double k = 1.0 / (m_sizePicture.cx * m_sizePicture.cy);
    const double a0 = k * s0;
    const double a1 = k * s1;
    const double a2 = k * s2;

    double q0 = 0.0;
    double q1 = 0.0;
    double q2 = 0.0;
    for (int y = 0; y < m_sizePicture.cy; ++y) {
        for (int x = 0; x < m_sizePicture.cx; ++x) {
            const int j = PixelIndex(x, y, 0);
            const double d0 = pBits[j] - a0;
            const double d1 = pBits[j + 1] - a1;
            const double d2 = pBits[j + 2] - a2;
            q0 += d0 * d0;
            q1 += d1 * d1;
            q2 += d2 * d2;
        }
    }

    m_dAverageBlue = a0;
    m_dAverageGreen = a1;
    m_dAverageRed = a2;
    // Divides by the pixel count N rather than N − 1, giving the population standard deviation.
    m_dVariationBlue = std::sqrt(k * q0);
    m_dVariationGreen = std::sqrt(k * q1);
    m_dVariationRed = std::sqrt(k * q2);
}

// Fills the same six members from a spectrum instead of the pixels, replacing whatever
// ComputeStatistics left there.
void CFourierTransform::ComputeSpectrumStatistics(const CComplex* pSpectrum) {
    m_dAverageBlue = GetSpectrumAverage(pSpectrum, 0);
    m_dVariationBlue = GetSpectrumVariation(pSpectrum, 0);
    m_dAverageGreen = GetSpectrumAverage(pSpectrum, 1);
    m_dVariationGreen = GetSpectrumVariation(pSpectrum, 1);
    m_dAverageRed = GetSpectrumAverage(pSpectrum, 2);
    m_dVariationRed = GetSpectrumVariation(pSpectrum, 2);
}

// Under the engine's transform, which carries the factor 1/(W·H), the real part of frequency (0,
// 0) of channel c is that channel's mean.
double CFourierTransform::GetSpectrumAverage(const CComplex* pSpectrum, int c) const {
    return pSpectrum[SpectrumIndex(0, 0, c)].m_re;
}

// Processes one channel c. It blends nBlend percent of pPicture with the rest of pOrig, applies
// the gamma curve, stretches by dContrast about the channel mean, adds dLight and clamps to a
// byte. For example, nBlend 30 with a picture value of 200 and an original of 100 gives 0.3·200 +
// 0.7·100 = 130. Then contrast 2 about a mean of 100 with light 0 gives (130 − 100)·2 + 100 = 160.
void CFourierTransform::AdjustChannel(const std::uint8_t* pOrig, const double* pPicture, std::uint8_t* pOut,
                                      int nBlend, double dLight, double dContrast, int nGamma, int c) const {
    const double a = nBlend * 0.01;
    const double b = 1.0 - a;
    const double gamma = GammaFactor(nGamma);
    // Channel 0 is blue, 1 is green, and any other value is red.
    const double m = c == 0 ? m_dAverageBlue : (c == 1 ? m_dAverageGreen : m_dAverageRed);
    for (int y = 0; y < m_sizePicture.cy; ++y) {
        for (int x = 0; x < m_sizePicture.cx; ++x) {
            const int j = PixelIndex(x, y, c);
            double t = a * pPicture[j] + pOrig[j] * b;
            t = GammaCurve(t, nGamma, gamma);
            t = (t - m) * dContrast + m + dLight;
            pOut[j] = ClampToByte(t);
        }
    }
}

namespace {

// How the gamma step treats a value: its four cases, decided once per picture.
enum class GammaKind { Straight, Curve, StepAt255, StepAt0 };

// Sorts the settings the same way as GammaCurve's special cases, so the branch is chosen once per
// picture through a template argument instead of once per value.
GammaKind GammaKindOf(int nGamma) {
    switch (nGamma) {
        case 50: return GammaKind::Straight;
        case 0: return GammaKind::StepAt255;
        case 100: return GammaKind::StepAt0;
        default: return GammaKind::Curve;
    }
}

// One row of AdjustColor: n values whose channel constants repeat every three.
// The arithmetic is AdjustChannel's, step for step, so the bytes agree.
template <GammaKind kind>
void AdjustColorRow(const std::uint8_t* orig, const double* picture, std::uint8_t* out, int n, double a, double b,
                    double gamma, const double* mean, const double* contrast, const double* light) {
    const double oneMinusGamma = 1.0 - gamma;
    for (int i = 0; i < n; ++i) {
        double t = a * picture[i] + orig[i] * b;
        if constexpr (kind == GammaKind::Curve) {
            // This is GammaCurve's general formula with dFactor = gamma. The Straight kind leaves
            // t as it is.
            t = t / (t * kInv255 * oneMinusGamma + gamma);
        } else if constexpr (kind == GammaKind::StepAt255) {
            t = t >= 255.0 ? 255.0 : 0.0;
        } else if constexpr (kind == GammaKind::StepAt0) {
            t = t > 0.0 ? 255.0 : 0.0;
        }
        t = (t - mean[i]) * contrast[i] + mean[i] + light[i];
        out[i] = ClampToByte(t);
    }
}

}  // namespace

// Does the work of AdjustChannel for all three channels at once, each channel with its own light
// and contrast. When TwoThreadsFor allows it, the rows are split into two halves run on two
// threads.
void CFourierTransform::AdjustColor(const std::uint8_t* pOrig, const double* pPicture, std::uint8_t* pOut, int nBlend,
                                    const double (&dLight)[3], const double (&dContrast)[3], int nGamma) const {
    const double a = nBlend * 0.01;
    const double b = 1.0 - a;
    const double gamma = GammaFactor(nGamma);
    const double means[3] = {m_dAverageBlue, m_dAverageGreen, m_dAverageRed};
    // Each channel's constants spread along a run of pixels, so that a row is
    // a few plain loops over runs of this length.
    constexpr int kRun = 3 * 256;
    // kRun is a multiple of 3, so every run begins on a blue byte and index i of these arrays
    // always holds channel i % 3's constant.
    double mean[kRun];
    double contrast[kRun];
    double light[kRun];
    for (int i = 0; i < kRun; ++i) {
        mean[i] = means[i % 3];
        contrast[i] = dContrast[i % 3];
        light[i] = dLight[i % 3];
    }
    // Covers the 3·W pixel bytes of a row; any padding after them is never touched.
    const int n = 3 * m_sizePicture.cx;
    // The division of the gamma curve makes this bound by arithmetic: large pictures use two cores.
    const bool twoThreads = TwoThreadsFor(m_sizePicture.cx, m_sizePicture.cy);
    const auto row = [&](auto adjust) {
        ForRowHalves(m_sizePicture.cy, twoThreads, [&](int first, int last) {
            for (int y = first; y < last; ++y) {
                // Rows are stepped by m_sizeBits.cx, the stored row length, so each row starts on
                // a pixel boundary.
                const std::size_t rowStart = static_cast<std::size_t>(y) * m_sizeBits.cx;
                // A row of 300 pixels has n = 900 bytes, which splits into runs of 768 and 132.
                for (int done = 0; done < n; done += kRun) {
                    const std::size_t start = rowStart + done;
                    adjust(pOrig + start, pPicture + start, pOut + start, std::min(kRun, n - done), a, b, gamma,
                           mean, contrast, light);
                }
            }
        });
    };
    // Each case runs the row loop with its own instantiation, so the inner loop has no gamma
    // branch.
    switch (GammaKindOf(nGamma)) {
        case GammaKind::Straight: row(AdjustColorRow<GammaKind::Straight>); break;
        case GammaKind::Curve: row(AdjustColorRow<GammaKind::Curve>); break;
        case GammaKind::StepAt255: row(AdjustColorRow<GammaKind::StepAt255>); break;
        case GammaKind::StepAt0: row(AdjustColorRow<GammaKind::StepAt0>); break;
    }
}
