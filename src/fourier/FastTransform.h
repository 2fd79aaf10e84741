#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

#include <fftw3.h>

#include "fourier/Complex.h"

// The forward and inverse transforms of CFourierTransform computed with FFTW:
// same spectrum layout, normalisation and centre-pixel phases as the direct
// sums. Plans and one scratch plane per channel belong to one W × H and are
// made on first use.
class FastTransform {
public:
    // For a picture of nWidth × nHeight (W a multiple of 4, H even); nothing is allocated yet.
    FastTransform(int nWidth, int nHeight);

    // Whether the plans fit a picture of this size.
    bool HasSize(int nWidth, int nHeight) const { return nWidth == m_nWidth && nHeight == m_nHeight; }

    // Picture bytes (row stride nRowBytes) → spectrum of all three channels; false if out of memory.
    bool Forward(const std::uint8_t* pBits, int nRowBytes, CComplex* pSpectrum);
    // Spectrum → double picture, real part of the full sum; false if out of memory.
    bool Inverse(double* pPicture, int nRowBytes, const CComplex* pSpectrum);

    // Threads FFTW may use for a transform of nPixels pixels.
    static int ThreadsFor(std::int64_t nPixels);
    // The planner flag every plan is made with.
    static constexpr unsigned kPlannerFlags = FFTW_ESTIMATE;

private:
    // Progress steps of a transform: the copy in, one per channel, the copy out.
    static constexpr int kProgressSteps = 5;

    struct PlanDeleter {
        void operator()(fftw_plan plan) const { fftw_destroy_plan(plan); }
    };
    struct FftwFree {
        void operator()(void* p) const { fftw_free(p); }
    };
    using Plan = std::unique_ptr<std::remove_pointer_t<fftw_plan>, PlanDeleter>;

    // Allocates the scratch plane and makes both plans unless done; false on failure.
    bool Prepare();
    // Runs body(first, last) over the rows 0..H−1, split over two threads for large pictures.
    template <typename Body>
    void ForRows(Body body) const;
    // Rows first..last−1 of the pixel bytes into the real rows of the three scratch planes.
    void GatherChannels(const std::uint8_t* pBits, int nRowBytes, int first, int last);
    // Rows first..last−1 of the full centred, normalised block of channel c, from its half spectrum in plane c.
    void ExpandToCentre(CComplex* pBlock, int c, int first, int last) const;
    // Rows first..last−1 of plane c: the conjugate-symmetric half that gives the real part of channel c's full sum.
    void FoldFromCentre(const CComplex* pBlock, int c, int first, int last);
    // Rows first..last−1 of the three planes' real rows into the double picture, pixel by pixel.
    void ScatterChannels(double* pPicture, int nRowBytes, int first, int last) const;

    fftw_complex* Row(int c, int v) const {
        return m_pScratch.get() + static_cast<std::size_t>(c) * m_nPlaneSize + static_cast<std::size_t>(v) * m_nHalfColumns;
    }
    double* RealRow(int c, int y) const { return reinterpret_cast<double*>(Row(c, y)); }

    int m_nWidth;
    int m_nHeight;
    bool m_bTwoThreads;        // the copies in and out of the planes use two threads too
    int m_nHalfColumns;        // W/2 + 1 complex values per row of a real transform
    std::size_t m_nPlaneSize;  // complex values from one plane to the next, at least H·(W/2 + 1)
    std::unique_ptr<fftw_complex, FftwFree> m_pScratch;  // 3 planes of H rows of W/2 + 1 complex, or of W + 2 reals
    Plan m_forward;  // in place on a plane, real → half complex
    Plan m_inverse;  // in place on a plane, half complex → real
};
