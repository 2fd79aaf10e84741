// The weightings of the Fourier operations, their application to the
// spectrum, and the per-channel normalisation to a target average and deviation.
#include <algorithm>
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

// Each weighting in two steps: Radial depends on the frequency alone, so that
// ApplyDistribution computes it once for the three channels; Factor finishes it
// for one element. The public weightings below are made of the same two steps,
// so both ways give the same bits.

struct InvRWeighting {
    static double Radial(double p, int u, int v) { return std::sqrt(1.0 / (p * p + RadiusSquared(u, v))); }
    static double Factor(double radial, double magnitude, double, double, int, int) { return radial / magnitude; }
};

struct InvR2Weighting {
    static double Radial(double p, int u, int v) { return p * p + RadiusSquared(u, v); }
    static double Factor(double radial, double magnitude, double, double, int, int) {
        return 1.0 / (radial * magnitude);
    }
};

struct InvR3Weighting {
    static double Radial(double p, int u, int v) {
        const double b = 1.0 / (p * p + RadiusSquared(u, v));
        return std::sqrt(b) * b;
    }
    static double Factor(double radial, double magnitude, double, double, int, int) { return radial / magnitude; }
};

struct ExpWeighting {
    static double Radial(double p, int u, int v) { return std::exp(-std::sqrt(RadiusSquared(u, v) / (p * p))); }
    static double Factor(double radial, double magnitude, double, double, int, int) { return radial / magnitude; }
};

struct ConstantWeighting {
    static double Radial(double, int, int) { return 0.0; }
    static double Factor(double, double magnitude, double, double, int, int) { return 1.0 / magnitude; }
};

struct PowerWeighting {
    static double Radial(double, int, int) { return 0.0; }
    static double Factor(double, double magnitude, double power, double p, int, int) {
        return std::pow(power, p * 0.5) / magnitude;
    }
};

struct OneFrequencyWeighting {
    static double Radial(double, int u, int v) { return (u == g_nFrequencyX && v == g_nFrequencyY) ? 1.0 : 0.0; }
    static double Factor(double radial, double, double, double, int, int) { return radial; }
};

// Any other weighting, called through its pointer only for the elements it
// weighs (it may not expect the others).
struct PointerWeighting {
    static constexpr bool kCallForEveryElement = false;
    DistributionFunc fn;
    static double Radial(double, int, int) { return 0.0; }
    double Factor(double, double magnitude, double power, double p, int u, int v) const {
        return fn(magnitude, p, power, u, v);
    }
};

template <typename Weighting>
double Weigh(double magnitude, double p, double power, int u, int v) {
    return Weighting::Factor(Weighting::Radial(p, u, v), magnitude, power, p, u, v);
}

}  // namespace

double DistributionInvR(double dMagnitude, double dParam, double dPower, int u, int v) {
    return Weigh<InvRWeighting>(dMagnitude, dParam, dPower, u, v);
}

double DistributionInvR2(double dMagnitude, double dParam, double dPower, int u, int v) {
    return Weigh<InvR2Weighting>(dMagnitude, dParam, dPower, u, v);
}

double DistributionInvR3(double dMagnitude, double dParam, double dPower, int u, int v) {
    return Weigh<InvR3Weighting>(dMagnitude, dParam, dPower, u, v);
}

double DistributionExp(double dMagnitude, double dParam, double dPower, int u, int v) {
    return Weigh<ExpWeighting>(dMagnitude, dParam, dPower, u, v);
}

double DistributionConstant(double dMagnitude, double dParam, double dPower, int u, int v) {
    return Weigh<ConstantWeighting>(dMagnitude, dParam, dPower, u, v);
}

double DistributionPower(double dMagnitude, double dParam, double dPower, int u, int v) {
    return Weigh<PowerWeighting>(dMagnitude, dParam, dPower, u, v);
}

double DistributionOneFrequency(double dMagnitude, double dParam, double dPower, int u, int v) {
    return Weigh<OneFrequencyWeighting>(dMagnitude, dParam, dPower, u, v);
}

namespace {

// Whether a weighting may be computed for elements it does not weigh.
template <typename Weighting>
constexpr bool CallForEveryElement() {
    if constexpr (requires { Weighting::kCallForEveryElement; }) {
        return Weighting::kCallForEveryElement;
    }
    return true;
}

// Weights one element unless its power is 1e-20 or less. The weightings of this
// file compute the factor of such an element too and multiply by exactly 1,
// which leaves it as it is and keeps the loops free of branches.
template <typename Weighting>
void WeighElement(CComplex& element, const Weighting& weighting, double radial, double p, int u, int v) {
    const double power = element.m_re * element.m_re + element.m_im * element.m_im;
    if constexpr (CallForEveryElement<Weighting>()) {
        const double factor = weighting.Factor(radial, std::sqrt(power), power, p, u, v);
        element *= power > 1e-20 ? factor : 1.0;
    } else if (power > 1e-20) {
        element *= weighting.Factor(radial, std::sqrt(power), power, p, u, v);
    }
}

// Weights columns uFirst .. uLast − 1 of row v in the three channel blocks.
template <typename Weighting>
void WeighRow(CComplex* blue, CComplex* green, CComplex* red, int uFirst, int uLast, int v, double p,
              const Weighting& weighting) {
    for (int u = uFirst; u < uLast; ++u) {
        const double radial = weighting.Radial(p, u, v);
        WeighElement(blue[u], weighting, radial, p, u, v);
        WeighElement(green[u], weighting, radial, p, u, v);
        WeighElement(red[u], weighting, radial, p, u, v);
    }
}

// Largest |ln x| of a weighted magnitude's power that the plain formula takes:
// powers stay within 1e±130, their squares and sums far from overflow and underflow.
constexpr double kPlainPowerLogLimit = 300.0;

// (De) Amplification of one channel block. Where |F|^p stays well inside the
// double range for every magnitude, the plain formula of DistributionPower.
// Otherwise |F| becomes (|F| / R)^p, where R is the magnitude whose power is the
// strongest (the largest for p ≥ 0, the smallest otherwise): the base is then at
// most 1 for p ≥ 0 and at least 1 otherwise, so nothing overflows, and a huge
// exponent keeps only the strongest frequencies instead of giving NaN. That
// scales the channel by R^−p, which the normalisation that follows removes.
// Elements too weak to have a phase keep their value, scaled by the same
// constant (in logarithms, and never above the strongest).
void RaiseToPower(CComplex* channel, int count, int centre, double p) {
    double largest = 0.0;
    double smallest = HUGE_VAL;
    for (int i = 0; i < count; ++i) {
        const double power = channel[i].m_re * channel[i].m_re + channel[i].m_im * channel[i].m_im;
        if (i != centre && power > 1e-20) {
            largest = std::max(largest, power);
            smallest = std::min(smallest, power);
        }
    }
    if (largest == 0.0) {
        return;  // nothing to weigh
    }
    const double logLargest = 0.5 * p * std::log(largest);
    const double logSmallest = 0.5 * p * std::log(smallest);
    const bool plain = std::fabs(logLargest) < kPlainPowerLogLimit && std::fabs(logSmallest) < kPlainPowerLogLimit;
    const double reference = std::sqrt(p >= 0 ? largest : smallest);
    const double logScale = -p * std::log(reference);  // may be ±∞ for huge exponents
    for (int i = 0; i < count; ++i) {
        CComplex& element = channel[i];
        const double power = element.m_re * element.m_re + element.m_im * element.m_im;
        if (i == centre || power == 0.0 || (plain && power <= 1e-20)) {
            continue;
        }
        const double magnitude = std::sqrt(power);
        if (plain) {
            element *= PowerWeighting::Factor(0.0, magnitude, power, p, 0, 0);
        } else if (power > 1e-20) {
            element *= std::pow(magnitude / reference, p) / magnitude;
        } else {
            element *= std::exp(std::min(0.0, std::log(magnitude) + logScale)) / magnitude;
        }
    }
}

}  // namespace

void CFourierTransform::ApplyPower(CComplex* pSpectrum, double dParam) const {
    const int centre = SpectrumIndex(0, 0, 0);
    for (int c = 0; c < 3; ++c) {
        RaiseToPower(pSpectrum + c * m_nPixels, m_nPixels, centre, dParam);
    }
}

template <typename Weighting>
void CFourierTransform::ApplyDistributionWith(CComplex* pSpectrum, double dParam, const Weighting& weighting) const {
    const int hw = m_sizeHalf.cx;
    for (int v = -m_sizeHalf.cy; v < m_sizeHalf.cy; ++v) {
        // Indexed by u.
        CComplex* blue = pSpectrum + SpectrumIndex(0, v, 0);
        CComplex* green = pSpectrum + SpectrumIndex(0, v, 1);
        CComplex* red = pSpectrum + SpectrumIndex(0, v, 2);
        if (v == 0) {  // (0, 0) is never weighted
            WeighRow(blue, green, red, -hw, 0, v, dParam, weighting);
            WeighRow(blue, green, red, 1, hw, v, dParam, weighting);
        } else {
            WeighRow(blue, green, red, -hw, hw, v, dParam, weighting);
        }
    }
}

void CFourierTransform::ApplyDistribution(CComplex* pSpectrum, double dParam, DistributionFunc fn) const {
    // The weightings of this file run compiled into the loop, their frequency
    // part once for the three channels.
    if (fn == DistributionInvR) {
        ApplyDistributionWith(pSpectrum, dParam, InvRWeighting());
    } else if (fn == DistributionInvR2) {
        ApplyDistributionWith(pSpectrum, dParam, InvR2Weighting());
    } else if (fn == DistributionInvR3) {
        ApplyDistributionWith(pSpectrum, dParam, InvR3Weighting());
    } else if (fn == DistributionExp) {
        ApplyDistributionWith(pSpectrum, dParam, ExpWeighting());
    } else if (fn == DistributionConstant) {
        ApplyDistributionWith(pSpectrum, dParam, ConstantWeighting());
    } else if (fn == DistributionPower) {
        ApplyPower(pSpectrum, dParam);
    } else if (fn == DistributionOneFrequency) {
        ApplyDistributionWith(pSpectrum, dParam, OneFrequencyWeighting());
    } else {
        ApplyDistributionWith(pSpectrum, dParam, PointerWeighting{fn});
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
