// The direct inverse transform: spectrum values summed into complex phase
// buckets per pixel, one pass over the cosine table per pixel, and every pixel at
// a whole multiple of its offset from the centre taken from the same buckets.
#include "fourier/FastTransform.h"
#include "fourier/FourierTransform.h"
#include "platform/Shell.h"

// With the fast method chosen, FastPath is tried first. A null path or a false return from its
// Inverse leaves the whole picture to InverseDirect.
void CFourierTransform::Inverse(double* pPicture, const CComplex* pSpectrum, std::uint8_t* pFlags) {
    if (m_transformMethod == TransformMethod::Fast) {
        FastTransform* fast = FastPath();
        if (fast != nullptr && fast->Inverse(pPicture, m_sizeBits.cx, pSpectrum)) {
            return;
        }
    }
    // The reference, and the fallback when FFTW gets no memory: slow but the same result.
    InverseDirect(pPicture, pSpectrum, pFlags);
}

void CFourierTransform::InverseDirect(double* pPicture, const CComplex* pSpectrum, std::uint8_t* pFlags) {
    const int hw = m_sizeHalf.cx;
    const int hh = m_sizeHalf.cy;
    // One progress step per row of each of the three channels, matching the StepDone at the end of
    // each row.
    ProgressCounter progress(3LL * m_sizePicture.cy);
    for (int c = 0; c < 3; ++c) {
        // Flags mark pixels already written in the current channel. They are cleared per channel;
        // otherwise the second and third channels would find every pixel marked and skip it.
        ClearFlags(pFlags, 0);
        // Channel c's spectrum starts c whole blocks of m_nPixels into pSpectrum.
        const CComplex* channel = pSpectrum + static_cast<std::size_t>(c) * m_nPixels;
        // From the centre outward, so that most pixels are multiples of earlier ones.
        for (int j = 0; j < m_sizePicture.cy; ++j) {
            const int y = hh + WrapIndex(j);
            for (int k = 0; k < m_sizePicture.cx; ++k) {
                const int x = hw + WrapIndex(k);
                // Reduce<true> is used only when m_bPowerOfTwo holds.
                if (m_bPowerOfTwo) {
                    SynthesisePixelPow2(pPicture, channel, pFlags, x, y, c);
                } else {
                    SynthesisePixel(pPicture, channel, pFlags, x, y, c);
                }
            }
            progress.StepDone();
        }
    }
}

void CFourierTransform::SynthesisePixel(double* pPicture, const CComplex* pChannel, std::uint8_t* pFlags, int x, int y,
                                        int c) {
    SynthesisePixelWith<false>(pPicture, pChannel, pFlags, x, y, c);
}

void CFourierTransform::SynthesisePixelPow2(double* pPicture, const CComplex* pChannel, std::uint8_t* pFlags, int x,
                                            int y, int c) {
    SynthesisePixelWith<true>(pPicture, pChannel, pFlags, x, y, c);
}

template <bool kMask>
void CFourierTransform::SynthesisePixelWith(double* pPicture, const CComplex* pChannel, std::uint8_t* pFlags, int x,
                                            int y, int c) {
    // A pixel already filled in as a multiple of an earlier one in this channel is not computed
    // again.
    if (pFlags[FlagIndex(x, y)] != 0) {
        return;
    }
    const int n = m_nTableSize;
    const int w = m_sizePicture.cx;
    const int h = m_sizePicture.cy;
    const int hw = m_sizeHalf.cx;
    const int hh = m_sizeHalf.cy;
    // Bucket i holds, for phase index i, the sum of every spectrum element whose phase at this
    // pixel is i. The pixel then needs n table products instead of one per element.
    CComplex* buckets = m_cBuckets.data();
    for (int i = 0; i < n; ++i) {
        buckets[i] = CComplex();
    }

    // Phase steps of one frequency step along u and v for this pixel.
    const int sx = Reduce<kMask>((x - hw + n) * m_sizeStep.cx);
    const int sy = Reduce<kMask>((y - hh + n) * m_sizeStep.cy);
    for (int v = -hh; v < hh; ++v) {
        int k = (v + hh) * w;
        int p = (n + v) * sy + (n - hw) * sx;  // phase of (−hw, v)
        for (int u = -hw; u < hw; ++u) {
            // p is reduced before each use, so between reductions it grows by only one sx.
            p = Reduce<kMask>(p);
            // k walks the spectrum row by row from (−hw, −hh), in step with u and v.
            buckets[p].m_im += pChannel[k].m_im;
            buckets[p].m_re += pChannel[k].m_re;
            ++k;
            p += sx;
        }
    }

    // The pixel is the real part of Σ table[j]·bucket[j].
    pPicture[PixelIndex(x, y, c)] = SumComplexBuckets(buckets);
    pFlags[FlagIndex(x, y)] = 1;

    const int dx = x - hw;
    const int dy = y - hh;
    // Every multiple of the centre is the centre itself, so the walk below would never leave the
    // picture.
    if (dx == 0 && dy == 0) {
        return;
    }
    // A pixel at m times this offset has m times the phase steps, so bucket j carries phase j·m
    // there. The same buckets give that pixel through a strided read of the table.
    for (int f = 1;; ++f) {
        const int m = WrapIndex(f);
        const int xm = dx * m + hw;
        const int ym = dy * m + hh;
        // The first multiple that falls outside the picture ends the walk.
        if (xm < 0 || xm >= w || ym < 0 || ym >= h) {
            break;
        }
        // Multiples already filled are left as they are.
        if (pFlags[FlagIndex(xm, ym)] == 0) {
            pPicture[PixelIndex(xm, ym, c)] = SumComplexBucketsMultipleWith<kMask>(buckets, m);
            pFlags[FlagIndex(xm, ym)] = 1;
        }
    }
}

double CFourierTransform::SumComplexBuckets(const CComplex* pBuckets) const {
    double s = 0.0;
    // Real part of table[j]·bucket[j]: re·re − im·im.
    for (int j = 0; j < m_nTableSize; ++j) {
        s += m_CosTable[j].m_re * pBuckets[j].m_re - m_CosTable[j].m_im * pBuckets[j].m_im;
    }
    return s;
}

double CFourierTransform::SumComplexBucketsMultiple(const CComplex* pBuckets, int m) const {
    return SumComplexBucketsMultipleWith<false>(pBuckets, m);
}

double CFourierTransform::SumComplexBucketsMultiplePow2(const CComplex* pBuckets, int m) const {
    return SumComplexBucketsMultipleWith<true>(pBuckets, m);
}

template <bool kMask>
double CFourierTransform::SumComplexBucketsMultipleWith(const CComplex* pBuckets, int m) const {
    // n is added before Reduce so that a negative m gives a non-negative step with the same phase.
    const int step = Reduce<kMask>(m + m_nTableSize);
    double s = 0.0;
    int a = 0;
    for (int j = 0; j < m_nTableSize; ++j) {
        s += m_CosTable[a].m_re * pBuckets[j].m_re - m_CosTable[a].m_im * pBuckets[j].m_im;
        // a runs through j·m over the table. E.g. n = 8, m = 3 gives a = 0, 3, 6, 1, 4, 7, 2, 5.
        a = Reduce<kMask>(a + step);
    }
    return s;
}
