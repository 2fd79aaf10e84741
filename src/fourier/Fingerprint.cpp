// A transform's fingerprint: a handful of low frequencies per channel, from a
// picture, a spectrum buffer or a Fourier file.
#include "fourier/Fingerprint.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr std::size_t kCount = kFingerprintFrequencies.size();
// Agreement needed, relative to a channel's average plus deviation.
constexpr double kRelativeTolerance = 1e-9;
// Below this scale (a black picture) only rounding noise is tolerated.
constexpr double kAbsoluteTolerance = 1e-12;

bool InRange(CSize f, CSize half) {
    return f.cx >= -half.cx && f.cx < half.cx && f.cy >= -half.cy && f.cy < half.cy;
}

// e^(−2πi·k·n/N) with k·n reduced first, so large n loses no accuracy.
CComplex Phasor(std::int64_t k, std::int64_t n, std::int64_t N) {
    const std::int64_t r = ((k * n) % N + N) % N;
    const double angle = -2.0 * std::numbers::pi * static_cast<double>(r) / static_cast<double>(N);
    return {std::cos(angle), std::sin(angle)};
}

CComplex Times(const CComplex& a, const CComplex& b) {
    return {a.m_re * b.m_re - a.m_im * b.m_im, a.m_re * b.m_im + a.m_im * b.m_re};
}

}  // namespace

std::int64_t FingerprintRecordIndex(std::size_t k, int c, CSize half) {
    const CSize f = kFingerprintFrequencies[k];
    if (!InRange(f, half)) {
        return -1;
    }
    const std::int64_t width = 2LL * half.cx;
    const std::int64_t pixels = width * 2LL * half.cy;
    return (f.cy + half.cy) * width + (f.cx + half.cx) + c * pixels;
}

TransformFingerprint FingerprintOfPicture(const std::uint8_t* pBits, CSize size, int nRowBytes) {
    TransformFingerprint fp;
    const CSize half{size.cx / 2, size.cy / 2};
    if (size.cx <= 0 || size.cy <= 0) {
        return fp;
    }
    // Row sums Σx f·e^(−2πi·u·x/W) for u = 0, 1, 2, then Σy of them times e^(−2πi·v·y/H).
    constexpr int kMaxU = 2;
    std::vector<CComplex> column(static_cast<std::size_t>(kMaxU + 1) * size.cx);
    for (int u = 0; u <= kMaxU; ++u) {
        for (int x = 0; x < size.cx; ++x) {
            column[static_cast<std::size_t>(u) * size.cx + x] = Phasor(u, x, size.cx);
        }
    }
    std::array<std::array<CComplex, kCount>, 3> sums{};
    for (int y = 0; y < size.cy; ++y) {
        const std::uint8_t* row = pBits + static_cast<std::size_t>(y) * nRowBytes;
        CComplex rowSum[3][kMaxU + 1] = {};
        for (int x = 0; x < size.cx; ++x) {
            for (int c = 0; c < 3; ++c) {
                const double value = row[3 * x + c];
                for (int u = 0; u <= kMaxU; ++u) {
                    const CComplex& w = column[static_cast<std::size_t>(u) * size.cx + x];
                    rowSum[c][u].m_re += value * w.m_re;
                    rowSum[c][u].m_im += value * w.m_im;
                }
            }
        }
        for (std::size_t k = 0; k < kCount; ++k) {
            const CSize f = kFingerprintFrequencies[k];
            const CComplex w = Phasor(f.cy, y, size.cy);
            for (int c = 0; c < 3; ++c) {
                const CComplex term = Times(rowSum[c][f.cx], w);
                sums[c][k].m_re += term.m_re;
                sums[c][k].m_im += term.m_im;
            }
        }
    }
    // 1/(W·H), and (−1)^(u+v) for phases measured from the centre pixel.
    const double scale = 1.0 / (static_cast<double>(size.cx) * static_cast<double>(size.cy));
    for (std::size_t k = 0; k < kCount; ++k) {
        const CSize f = kFingerprintFrequencies[k];
        if (!InRange(f, half)) {
            continue;
        }
        const double sign = ((f.cx + f.cy) & 1) != 0 ? -scale : scale;
        for (int c = 0; c < 3; ++c) {
            fp.values[c][k] = {sums[c][k].m_re * sign, sums[c][k].m_im * sign};
        }
    }
    return fp;
}

TransformFingerprint FingerprintOfSpectrum(const CComplex* pSpectrum, CSize half) {
    TransformFingerprint fp;
    for (std::size_t k = 0; k < kCount; ++k) {
        for (int c = 0; c < 3; ++c) {
            const std::int64_t index = FingerprintRecordIndex(k, c, half);
            if (index >= 0) {
                fp.values[c][k] = pSpectrum[index];
            }
        }
    }
    return fp;
}

bool FingerprintsMatch(const TransformFingerprint& a, const TransformFingerprint& b,
                       const std::array<double, 3>& scale) {
    for (int c = 0; c < 3; ++c) {
        const double tolerance = std::max(kRelativeTolerance * scale[c], kAbsoluteTolerance);
        for (std::size_t k = 0; k < kCount; ++k) {
            const CComplex& x = a.values[c][k];
            const CComplex& y = b.values[c][k];
            // Written so that a NaN on either side is a mismatch.
            if (!(std::fabs(x.m_re - y.m_re) <= tolerance && std::fabs(x.m_im - y.m_im) <= tolerance)) {
                return false;
            }
        }
    }
    return true;
}
