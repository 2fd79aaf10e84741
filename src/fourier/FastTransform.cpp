// Both directions run real 2-D FFTs of the three channels in place on three
// scratch planes of H × (W/2 + 1) complex values, so that the interleaved
// pixels are read or written in one pass. The centring is folded into the
// copies in and out: moving the origin to (W/2, H/2) is the sign (−1)^(u+v),
// and the half-index rotation of the spectrum layout is a cyclic shift.
#include "fourier/FastTransform.h"
#include "fourier/RowSplit.h"
#include "platform/Shell.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>

namespace {

// FFTW's thread pool is started once for the whole program.
bool ThreadsReady() {
    static const bool ready = fftw_init_threads() != 0;
    return ready;
}

}  // namespace

FastTransform::FastTransform(int nWidth, int nHeight)
    : m_nWidth(nWidth),
      m_nHeight(nHeight),
      m_bTwoThreads(ThreadsFor(static_cast<std::int64_t>(nWidth) * nHeight) > 1),
      m_nHalfColumns(nWidth / 2 + 1),
      // Rounded up to 64 bytes, so that every plane is aligned like the first.
      m_nPlaneSize((static_cast<std::size_t>(nHeight) * static_cast<std::size_t>(m_nHalfColumns) + 3) / 4 * 4) {}

int FastTransform::ThreadsFor(std::int64_t nPixels) {
    return nPixels >= kTwoThreadPixels ? 2 : 1;  // the rule of TwoThreadsFor, for FFTW's thread count
}

bool FastTransform::Prepare() {
    if (m_forward && m_inverse) {
        return true;
    }
    const std::int64_t count = 3 * static_cast<std::int64_t>(m_nPlaneSize);
    if (count <= 0 || static_cast<std::uint64_t>(count) > std::numeric_limits<std::size_t>::max() / sizeof(fftw_complex)) {
        return false;
    }
    m_pScratch.reset(fftw_alloc_complex(static_cast<std::size_t>(count)));
    if (!m_pScratch) {
        return false;
    }
    const int threads = ThreadsReady() ? ThreadsFor(static_cast<std::int64_t>(m_nWidth) * m_nHeight) : 1;
    if (ThreadsReady()) {
        fftw_plan_with_nthreads(threads);
    }
    // Estimated plans: measuring costs seconds per size and overwrites the arrays.
    // One plan per direction made on plane 0 and run on each plane in turn (the
    // planes share its alignment); a batched plan of three was slower here.
    m_forward.reset(fftw_plan_dft_r2c_2d(m_nHeight, m_nWidth, RealRow(0, 0), Row(0, 0), kPlannerFlags));
    m_inverse.reset(fftw_plan_dft_c2r_2d(m_nHeight, m_nWidth, Row(0, 0), RealRow(0, 0), kPlannerFlags));
    return m_forward && m_inverse;
}

// The copies are bound by memory traffic, which one core alone does not use up.
template <typename Body>
void FastTransform::ForRows(Body body) const {
    ForRowHalves(m_nHeight, m_bTwoThreads, body);
}

bool FastTransform::Forward(const std::uint8_t* pBits, int nRowBytes, CComplex* pSpectrum) {
    if (!Prepare()) {
        return false;
    }
    const std::size_t pixels = static_cast<std::size_t>(m_nWidth) * m_nHeight;
    ProgressCounter progress(kProgressSteps);  // a large picture takes seconds
    ForRows([&](int first, int last) { GatherChannels(pBits, nRowBytes, first, last); });
    progress.StepDone();
    for (int c = 0; c < 3; ++c) {
        fftw_execute_dft_r2c(m_forward.get(), RealRow(c, 0), Row(c, 0));
        progress.StepDone();
    }
    ForRows([&](int first, int last) {
        for (int c = 0; c < 3; ++c) {
            ExpandToCentre(pSpectrum + c * pixels, c, first, last);
        }
    });
    progress.StepDone();
    return true;
}

bool FastTransform::Inverse(double* pPicture, int nRowBytes, const CComplex* pSpectrum) {
    if (!Prepare()) {
        return false;
    }
    const std::size_t pixels = static_cast<std::size_t>(m_nWidth) * m_nHeight;
    ProgressCounter progress(kProgressSteps);
    ForRows([&](int first, int last) {
        for (int c = 0; c < 3; ++c) {
            FoldFromCentre(pSpectrum + c * pixels, c, first, last);
        }
    });
    progress.StepDone();
    for (int c = 0; c < 3; ++c) {
        fftw_execute_dft_c2r(m_inverse.get(), Row(c, 0), RealRow(c, 0));
        progress.StepDone();
    }
    ForRows([&](int first, int last) { ScatterChannels(pPicture, nRowBytes, first, last); });
    progress.StepDone();
    return true;
}

void FastTransform::GatherChannels(const std::uint8_t* pBits, int nRowBytes, int first, int last) {
    for (int y = first; y < last; ++y) {
        const std::uint8_t* src = pBits + static_cast<std::size_t>(y) * nRowBytes;
        double* blue = RealRow(0, y);
        double* green = RealRow(1, y);
        double* red = RealRow(2, y);
        for (int x = 0; x < m_nWidth; ++x) {
            blue[x] = src[3 * x];
            green[x] = src[3 * x + 1];
            red[x] = src[3 * x + 2];
        }
    }
}

// Element (u, v) of the centred block is F(u mod W, v mod H)·(−1)^(u+v)/(W·H);
// columns u < 0 come from the conjugate at (−u, −v), the input being real. W/2
// is even, so the sign alternates in pairs that start at + on both halves.
void FastTransform::ExpandToCentre(CComplex* pBlock, int c, int first, int last) const {
    const int hw = m_nWidth / 2;
    const int hh = m_nHeight / 2;
    const double scale = 1.0 / (static_cast<double>(m_nWidth) * m_nHeight);
    for (int r = first; r < last; ++r) {
        const int v = (r + hh) % m_nHeight;  // r − hh reduced mod H
        const fftw_complex* row = Row(c, v);
        const fftw_complex* mirror = Row(c, (m_nHeight - v) % m_nHeight) + hw;  // column −u at mirror[−l]
        CComplex* out = pBlock + static_cast<std::size_t>(r) * m_nWidth;
        const double s = ((r + hh) & 1) != 0 ? -scale : scale;  // (−1)^(u+v) at u = −hw
        for (int l = 0; l < hw; l += 2) {
            out[l] = {mirror[-l][0] * s, -mirror[-l][1] * s};
            out[l + 1] = {-mirror[-l - 1][0] * s, mirror[-l - 1][1] * s};
        }
        out += hw;
        for (int k = 0; k < hw; k += 2) {
            out[k] = {row[k][0] * s, row[k][1] * s};
            out[k + 1] = {-row[k + 1][0] * s, -row[k + 1][1] * s};
        }
    }
}

// Re Σ G·e^(+iθ) = Σ ½(G(u, v) + conj G(−u, −v))·e^(+iθ), and that sum is what the
// real inverse computes from the half k = 0..W/2 of its conjugate-symmetric input.
void FastTransform::FoldFromCentre(const CComplex* pBlock, int c, int first, int last) {
    const int hw = m_nWidth / 2;
    const int hh = m_nHeight / 2;
    for (int v = first; v < last; ++v) {
        const CComplex* row = pBlock + static_cast<std::size_t>((v + hh) % m_nHeight) * m_nWidth;
        const CComplex* mirror = pBlock + static_cast<std::size_t>((m_nHeight + hh - v) % m_nHeight) * m_nWidth;
        fftw_complex* out = Row(c, v);
        const double s = (v & 1) != 0 ? -0.5 : 0.5;  // ½(−1)^(u+v) at u = 0
        for (int k = 0; k < hw; k += 2) {
            const CComplex& a0 = row[k + hw];
            const CComplex& b0 = mirror[hw - k];
            const CComplex& a1 = row[k + hw + 1];
            const CComplex& b1 = mirror[hw - k - 1];
            out[k][0] = s * (a0.m_re + b0.m_re);
            out[k][1] = s * (a0.m_im - b0.m_im);
            out[k + 1][0] = -s * (a1.m_re + b1.m_re);
            out[k + 1][1] = -s * (a1.m_im - b1.m_im);
        }
        // k = W/2 is u = −hw, its own mirror column; W/2 is even, so the sign is s.
        out[hw][0] = s * (row[0].m_re + mirror[0].m_re);
        out[hw][1] = s * (row[0].m_im - mirror[0].m_im);
    }
}

void FastTransform::ScatterChannels(double* pPicture, int nRowBytes, int first, int last) const {
    for (int y = first; y < last; ++y) {
        const double* blue = RealRow(0, y);
        const double* green = RealRow(1, y);
        const double* red = RealRow(2, y);
        double* dst = pPicture + static_cast<std::size_t>(y) * nRowBytes;
        for (int x = 0; x < m_nWidth; ++x) {
            dst[3 * x] = blue[x];
            dst[3 * x + 1] = green[x];
            dst[3 * x + 2] = red[x];
        }
    }
}
