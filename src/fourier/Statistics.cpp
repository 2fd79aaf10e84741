// Per-channel averages and standard deviations, from a picture or a
// spectrum, and the per-pixel colour transform of the Result.
#include <cmath>
#include <limits>

#include "fourier/FourierTransform.h"
#include "fourier/GammaCurve.h"

namespace {

// 1/255 as the program has always written it.
constexpr double kInv255 = 0.00392156862745098;

}  // namespace

double GammaFactor(int nGamma) {
    if (nGamma == 0) {
        return std::numeric_limits<double>::infinity();
    }
    const double g = (100.0 - nGamma) / nGamma;
    return g * g;
}

double GammaCurve(double t, int nGamma, double dFactor) {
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
    m_dVariationBlue = std::sqrt(k * q0);
    m_dVariationGreen = std::sqrt(k * q1);
    m_dVariationRed = std::sqrt(k * q2);
}

void CFourierTransform::ComputeSpectrumStatistics(const CComplex* pSpectrum) {
    m_dAverageBlue = GetSpectrumAverage(pSpectrum, 0);
    m_dVariationBlue = GetSpectrumVariation(pSpectrum, 0);
    m_dAverageGreen = GetSpectrumAverage(pSpectrum, 1);
    m_dVariationGreen = GetSpectrumVariation(pSpectrum, 1);
    m_dAverageRed = GetSpectrumAverage(pSpectrum, 2);
    m_dVariationRed = GetSpectrumVariation(pSpectrum, 2);
}

double CFourierTransform::GetSpectrumAverage(const CComplex* pSpectrum, int c) const {
    return pSpectrum[SpectrumIndex(0, 0, c)].m_re;
}

void CFourierTransform::AdjustChannel(const std::uint8_t* pOrig, const double* pPicture, std::uint8_t* pOut,
                                      int nBlend, double dLight, double dContrast, int nGamma, int c) const {
    const double a = nBlend * 0.01;
    const double b = 1.0 - a;
    const double gamma = GammaFactor(nGamma);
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
