/*
 * Holds the per-picture geometry and cosine table that the direct transforms read, builds the FFTW
 * path on first use, and converts between packed byte rows and the double picture, which share the
 * stride S. Setup must come first, since every index, step and table entry derives from W, H, S
 * and N. A FastTransform survives Setup only while W and H stay the same.
 */
#include "fourier/FourierTransform.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "fourier/FastTransform.h"

const double TWOPI = 2.0 * 3.141592653589793;

// E.g. k = 0..5 gives 0, −1, 1, −2, 2, −3: even k maps to k/2, odd k to −(k + 1)/2.
int WrapIndex(int k) {
    return (k % 2 == 0) ? k / 2 : -(k + 1) / 2;
}

int RoundToInt(double x) {
    const double r = std::floor(x + 0.5);
    // Negated so that NaN, which fails every comparison, also lands here; r != r then tells NaN
    // from a value below int's range.
    if (!(r >= static_cast<double>(std::numeric_limits<int>::min()))) {
        return r != r ? 0 : std::numeric_limits<int>::min();  // NaN or far below
    }
    if (r > static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(r);
}

// Defined here, where FastTransform is a complete type, because destroying the unique_ptr member
// needs it.
CFourierTransform::CFourierTransform() = default;
CFourierTransform::~CFourierTransform() = default;
CFourierTransform::CFourierTransform(CFourierTransform&&) noexcept = default;
CFourierTransform& CFourierTransform::operator=(CFourierTransform&&) noexcept = default;

void CFourierTransform::Setup(int nWidth, int nHeight, int nRowBytes, int nRows, int nTableSize) {
    m_sizePicture = {nWidth, nHeight};
    m_sizeBits = {nRowBytes, nRows};
    m_nTableSize = nTableSize;
    m_sizeHalf = {nWidth / 2, nHeight / 2};
    m_nPixels = nHeight * nWidth;
    m_dInvWidth = 1.0 / nWidth;
    m_dInvHeight = 1.0 / nHeight;
    // Integer division: the phase steps are exact when N is a multiple of both W and H, e.g. W =
    // 4, H = 6, N = 12 gives steps 3 and 2.
    m_sizeStep = {nTableSize / nWidth, nTableSize / nHeight};

    // Only cosines are evaluated: the sine column is the cosine column shifted by
    // a quarter turn, exact because N is a multiple of 4.
    const double delta = TWOPI / nTableSize;
    const int quarter = nTableSize / 4;
    for (int i = 0; i < nTableSize; ++i) {
        const double value = std::cos(static_cast<double>(i) * delta);
        m_CosTable[i].m_re = value;
        m_CosTable[(i + quarter) % nTableSize].m_im = value;
    }

    int log2 = 0;
    // Counts halvings: N = 4096 gives 12 and a power of two, so Reduce masks with 4095; N = 12
    // gives 3, and 8 ≠ 12, so Reduce takes remainders.
    for (int e = nTableSize; e > 1; e >>= 1) {
        ++log2;
    }
    m_bPowerOfTwo = (1 << log2) == nTableSize;
    m_nMask = nTableSize - 1;

    // Plans depend on W and H only; the same size keeps them.
    if (m_pFast && !m_pFast->HasSize(nWidth, nHeight)) {
        m_pFast.reset();
    }
}

FastTransform* CFourierTransform::FastPath() {
    if (!m_pFast) {
        try {
            m_pFast = std::make_unique<FastTransform>(m_sizePicture.cx, m_sizePicture.cy);
        } catch (const std::bad_alloc&) {
            // m_pFast stays null, so the next call tries again, and Forward runs the direct sums
            // meanwhile.
            return nullptr;
        }
    }
    return m_pFast.get();
}

void CFourierTransform::ClearFlags(std::uint8_t* pFlags, std::uint8_t value) const {
    std::memset(pFlags, value, static_cast<std::size_t>(m_nPixels));
}

void CFourierTransform::ToPicture(std::uint8_t* pBits, const double* pPicture) const {
    const int rowValues = 3 * m_sizePicture.cx;
    for (int y = 0; y < m_sizePicture.cy; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * m_sizeBits.cx;
        for (int i = 0; i < rowValues; ++i) {
            pBits[row + i] = ClampToByte(pPicture[row + i]);
        }
    }
}

void CFourierTransform::FromPicture(const std::uint8_t* pBits, double* pPicture) const {
    const int rowValues = 3 * m_sizePicture.cx;
    for (int y = 0; y < m_sizePicture.cy; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * m_sizeBits.cx;
        for (int i = 0; i < rowValues; ++i) {
            pPicture[row + i] = static_cast<double>(pBits[row + i]);
        }
    }
}

void CFourierTransform::DifferencePicture(const std::uint8_t* pOrig, const double* pPicture, std::uint8_t* pOut,
                                          double dFactor) const {
    for (int c = 0; c < 3; ++c) {
        for (int y = 0; y < m_sizePicture.cy; ++y) {
            for (int x = 0; x < m_sizePicture.cx; ++x) {
                const int j = PixelIndex(x, y, c);
                // Equal values land on 127 and dFactor spreads the difference around it; e.g. +2
                // with factor 10 gives 147.
                pOut[j] = ClampToByte((pPicture[j] - pOrig[j]) * dFactor + 127.0);
            }
        }
    }
}
