// The direct forward transform: pixel values summed into integer phase buckets,
// one pass over the cosine table per frequency, and every multiple of a
// frequency taken from the same buckets.
#include <cstdlib>

#include "fourier/FastTransform.h"
#include "fourier/FourierTransform.h"
#include "platform/Shell.h"

void CFourierTransform::Forward(const std::uint8_t* pBits, CComplex* pSpectrum, std::uint8_t* pFlags) {
    if (m_transformMethod == TransformMethod::Fast) {
        FastTransform* fast = FastPath();
        if (fast != nullptr && fast->Forward(pBits, m_sizeBits.cx, pSpectrum)) {
            return;
        }
    }
    // The reference, and the fallback when FFTW gets no memory: slow but the same result.
    ForwardDirect(pBits, pSpectrum, pFlags);
}

void CFourierTransform::ForwardDirect(const std::uint8_t* pBits, CComplex* pSpectrum, std::uint8_t* pFlags) {
    ProgressCounter progress(3LL * m_sizePicture.cy);  // the direct sums can take minutes
    for (int c = 0; c < 3; ++c) {
        // Flags are indexed by (u, v) alone, so they are cleared for each channel; otherwise
        // multiples filled for blue would stop green and red from being computed.
        ClearFlags(pFlags, 0);
        // Outward from (0, 0): most frequencies are then multiples of earlier ones.
        for (int j = 0; j < m_sizePicture.cy; ++j) {
            // For even sizes j = 0..H−1 visits every row of the block once: H = 4 gives v = 0, −1,
            // 1, −2.
            const int v = WrapIndex(j);
            for (int k = 0; k < m_sizePicture.cx; ++k) {
                const int u = WrapIndex(k);
                if (m_bPowerOfTwo) {
                    TransformFrequencyPow2(pBits, pSpectrum, pFlags, c, u, v);
                } else {
                    TransformFrequency(pBits, pSpectrum, pFlags, c, u, v);
                }
            }
            progress.StepDone();
        }
    }
    // Done once after all channels: the sums measured phases from pixel (0, 0), and the sign flip
    // moves the origin to the centre pixel.
    ShiftToCentre(pSpectrum);
}

void CFourierTransform::TransformFrequency(const std::uint8_t* pBits, CComplex* pSpectrum, std::uint8_t* pFlags, int c,
                                           int u, int v) {
    TransformFrequencyWith<false>(pBits, pSpectrum, pFlags, c, u, v);
}

void CFourierTransform::TransformFrequencyPow2(const std::uint8_t* pBits, CComplex* pSpectrum, std::uint8_t* pFlags,
                                               int c, int u, int v) {
    TransformFrequencyWith<true>(pBits, pSpectrum, pFlags, c, u, v);
}

template <bool kMask>
void CFourierTransform::TransformFrequencyWith(const std::uint8_t* pBits, CComplex* pSpectrum, std::uint8_t* pFlags,
                                               int c, int u, int v) {
    // Channel 0's index doubles as the flag index, as the first W·H spectrum entries map
    // one-to-one onto the flags; a set flag means this frequency was already filled as a multiple.
    const int flag = SpectrumIndex(u, v, 0);
    if (pFlags[flag] != 0) {
        return;
    }
    const int n = m_nTableSize;
    std::int64_t* buckets = m_nBuckets.data();
    for (int i = 0; i < n; ++i) {
        buckets[i] = 0;
    }

    // Phase steps of one pixel along x and y, in table entries (+N keeps them positive).
    const int px = Reduce<kMask>((n + u) * m_sizeStep.cx);
    const int py = Reduce<kMask>((n + v) * m_sizeStep.cy);
    for (int y = 0; y < m_sizePicture.cy; ++y) {
        const std::uint8_t* row = pBits + static_cast<std::size_t>(y) * m_sizeBits.cx + c;
        int p = kMask ? Reduce<kMask>(y * py) : y * py;
        for (int x = 0; x < m_sizePicture.cx; ++x) {
            p = Reduce<kMask>(p);
            // Buckets are exact int64 sums of bytes, so each table entry multiplies one bucket
            // instead of every pixel.
            buckets[p] += row[3 * x];
            p += px;
        }
    }

    pSpectrum[flag + c * m_nPixels] = SumBuckets(buckets);
    pFlags[flag] = 1;
    // (0, 0) has no multiple other than itself.
    if (u == 0 && v == 0) {
        return;
    }

    // Multiples m·(u, v) share the buckets: bucket p contributes with entry m·p.
    for (int f = 1;; ++f) {
        const int m = WrapIndex(f);
        const int mu = m * u;
        const int mv = m * v;
        if (std::abs(mu) >= m_sizeHalf.cx || std::abs(mv) >= m_sizeHalf.cy) {
            break;
        }
        const int index = SpectrumIndex(mu, mv, 0);
        // m = 1 is (u, v) itself and is skipped by its flag.
        if (pFlags[index] == 0) {
            pSpectrum[index + c * m_nPixels] = SumBucketsMultipleWith<kMask>(buckets, m);
            pFlags[index] = 1;
        }
    }
}

CComplex CFourierTransform::SumBuckets(const std::int64_t* pBuckets) const {
    double re = 0.0;
    double im = 0.0;
    for (int i = 0; i < m_nTableSize; ++i) {
        const double t = static_cast<double>(pBuckets[i]);
        im = im - m_CosTable[i].m_im * t;
        re = m_CosTable[i].m_re * t + re;
    }
    CComplex sum(re, im);
    sum *= m_dInvHeight;
    sum *= m_dInvWidth;
    return sum;
}

CComplex CFourierTransform::SumBucketsMultiple(const std::int64_t* pBuckets, int m) const {
    return SumBucketsMultipleWith<false>(pBuckets, m);
}

CComplex CFourierTransform::SumBucketsMultiplePow2(const std::int64_t* pBuckets, int m) const {
    return SumBucketsMultipleWith<true>(pBuckets, m);
}

template <bool kMask>
CComplex CFourierTransform::SumBucketsMultipleWith(const std::int64_t* pBuckets, int m) const {
    // Adding N keeps the step positive for negative m, since |m| < hw ≤ N/2; a then walks i·m mod
    // N, bucket i's phase at the m-th multiple. E.g. N = 8, m = −1: step 7, a = 0, 7, 6, 5, …
    const int step = Reduce<kMask>(m + m_nTableSize);
    double re = 0.0;
    double im = 0.0;
    int a = 0;
    for (int i = 0; i < m_nTableSize; ++i) {
        const double t = static_cast<double>(pBuckets[i]);
        im -= m_CosTable[a].m_im * t;
        re += m_CosTable[a].m_re * t;
        a = Reduce<kMask>(a + step);
    }
    CComplex sum(re, im);
    sum *= m_dInvHeight;
    sum *= m_dInvWidth;
    return sum;
}

void CFourierTransform::ShiftToCentre(CComplex* pSpectrum) const {
    for (int c = 0; c < 3; ++c) {
        for (int v = -m_sizeHalf.cy; v < m_sizeHalf.cy; ++v) {
            for (int u = -m_sizeHalf.cx; u < m_sizeHalf.cx; ++u) {
                // For even W and H, (−1)^(u+v) equals the phase factor of the centre pixel (W/2,
                // H/2); the & test gives the parity for negative sums too.
                if (((u + v) & 1) != 0) {
                    pSpectrum[SpectrumIndex(u, v, c)].Negate();
                }
            }
        }
    }
}
