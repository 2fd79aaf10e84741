// The weightings of the Fourier operations, their application to the
// spectrum, and the per-channel normalisation to a target average and deviation.
#include <cmath>

#include "fourier/FourierTransform.h"
#include "platform/Shell.h"

int g_nFrequencyX = 1;
int g_nFrequencyY = 0;

namespace {

// u² + v² in 32-bit integer arithmetic, then converted, as the weightings do.
double RadiusSquared(int u, int v) {
    return static_cast<double>(u * u + v * v);
}

}  // namespace

// Each weighting uses only the arguments its formula names; the others stay unnamed.

double DistributionInvR(double dMagnitude, double dParam, double, int u, int v) {
    const double s = dParam * dParam + RadiusSquared(u, v);
    return std::sqrt(1.0 / s) / dMagnitude;
}

double DistributionInvR2(double dMagnitude, double dParam, double, int u, int v) {
    const double s = dParam * dParam + RadiusSquared(u, v);
    return 1.0 / (s * dMagnitude);
}

double DistributionInvR3(double dMagnitude, double dParam, double, int u, int v) {
    const double b = 1.0 / (dParam * dParam + RadiusSquared(u, v));
    return std::sqrt(b) * b / dMagnitude;
}

double DistributionExp(double dMagnitude, double dParam, double, int u, int v) {
    return std::exp(-std::sqrt(RadiusSquared(u, v) / (dParam * dParam))) / dMagnitude;
}

double DistributionConstant(double dMagnitude, double, double, int, int) {
    return 1.0 / dMagnitude;
}

double DistributionPower(double dMagnitude, double dParam, double dPower, int, int) {
    return std::pow(dPower, dParam * 0.5) / dMagnitude;
}

double DistributionOneFrequency(double, double, double, int u, int v) {
    return (u == g_nFrequencyX && v == g_nFrequencyY) ? 1.0 : 0.0;
}

void CFourierTransform::ApplyDistribution(CComplex* pSpectrum, double dParam, DistributionFunc fn) const {
    for (int c = 0; c < 3; ++c) {
        for (int v = -m_sizeHalf.cy; v < m_sizeHalf.cy; ++v) {
            for (int u = -m_sizeHalf.cx; u < m_sizeHalf.cx; ++u) {
                if (u == 0 && v == 0) {
                    continue;
                }
                CComplex& element = pSpectrum[SpectrumIndex(u, v, c)];
                const double power = element.m_re * element.m_re + element.m_im * element.m_im;
                if (power > 1e-20) {
                    element *= fn(std::sqrt(power), dParam, power, u, v);
                }
            }
        }
    }
}

double CFourierTransform::GetSpectrumVariation(const CComplex* pSpectrum, int c) const {
    double sum = 0.0;
    for (int v = -m_sizeHalf.cy; v < m_sizeHalf.cy; ++v) {
        for (int u = -m_sizeHalf.cx; u < m_sizeHalf.cx; ++u) {
            if (u == 0 && v == 0) {
                continue;
            }
            const CComplex& element = pSpectrum[SpectrumIndex(u, v, c)];
            sum = sum + (element.m_re * element.m_re + element.m_im * element.m_im);
        }
    }
    return std::sqrt(sum);
}

void CFourierTransform::NormaliseChannel(CComplex* pSpectrum, int c, double dAverage, double dVariation) const {
    double s = GetSpectrumVariation(pSpectrum, c);
    if (std::fabs(s) < dVariation * 1e-30) {
        ShowMessage("Too small variation, result set at 1", MessageButtons::Ok, MessageIcon::None);
        s = 1.0;
    }
    // s = 0 with no message means a target of 0 too (or one so small that
    // s0·1e-30 underflows): every element is already 0, and f = 0 keeps 0/0 out.
    const double f = s == 0.0 ? 0.0 : dVariation / s;

    CComplex* channel = pSpectrum + static_cast<std::size_t>(c) * m_nPixels;
    const int centre = SpectrumIndex(0, 0, 0);
    for (int k = 0; k < m_nPixels; ++k) {
        if (k != centre) {
            channel[k] *= f;
        }
    }
    channel[centre].m_re = dAverage;
}
