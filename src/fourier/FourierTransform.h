#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "fourier/Complex.h"
#include "platform/Types.h"

// Largest cosine table, and so the largest lcm(W, H) the engine accepts.
inline constexpr int MAX_TABLE_SIZE = 4096;

// 2π as the program has always computed it: twice the double nearest π.
extern const double TWOPI;

// A spectrum weighting: (|F|, parameter, |F|², u, v) → factor for the element.
using DistributionFunc = double (*)(double dMagnitude, double dParam, double dPower, int u, int v);

// The frequency kept by the one-frequency operation (Set One Frequency).
extern int g_nFrequencyX;
extern int g_nFrequencyY;

// Next index of the outward walk 0, −1, 1, −2, 2, …
int WrapIndex(int k);
// floor(x + 0.5), saturated to the int range (NaN gives 0).
int RoundToInt(double x);
// RoundToInt clamped to 0..255 (NaN gives 0). Inline and without branches, so
// that the loops over whole pictures vectorise wherever they are.
inline std::uint8_t ClampToByte(double x) {
    double r = x + 0.5;
    r = r > 0.0 ? r : 0.0;  // NaN fails the test and becomes 0
    r = r < 255.0 ? r : 255.0;
    return static_cast<std::uint8_t>(static_cast<int>(r));
}

// The weightings of the Fourier operations 1 to 7.
double DistributionInvR(double dMagnitude, double dParam, double dPower, int u, int v);
double DistributionInvR2(double dMagnitude, double dParam, double dPower, int u, int v);
double DistributionInvR3(double dMagnitude, double dParam, double dPower, int u, int v);
double DistributionExp(double dMagnitude, double dParam, double dPower, int u, int v);
double DistributionConstant(double dMagnitude, double dParam, double dPower, int u, int v);
double DistributionPower(double dMagnitude, double dParam, double dPower, int u, int v);
double DistributionOneFrequency(double dMagnitude, double dParam, double dPower, int u, int v);

// The 2-D discrete Fourier transform of the three channels of a 24-bit picture,
// with phases measured from the centre pixel, and everything done to the
// spectrum between the forward and the inverse transform.
//
// Buffers belong to the caller (the document) and are lent per call:
//   spectrum        3·W·H CComplex, channel blocks blue, green, red; rows v = −hh..hh−1,
//                   columns u = −hw..hw−1, so (0, 0) sits at the centre of a block;
//   double picture  S·H doubles, one per byte of the packed pixel rows;
//   flags           W·H bytes of scratch.
// Channels follow the byte order of a pixel: 0 blue, 1 green, 2 red.
class FastTransform;

// Which sums Forward and Inverse run: FFTW (the default) or the direct transform.
enum class TransformMethod { Fast, Direct };

class CFourierTransform {
public:
    CFourierTransform();
    virtual ~CFourierTransform();
    // Movable, not copyable: the fast path owns FFTW plans.
    CFourierTransform(CFourierTransform&&) noexcept;
    CFourierTransform& operator=(CFourierTransform&&) noexcept;

    // Selects the transform used by Forward and Inverse; both give the same spectrum and picture.
    void SetTransformMethod(TransformMethod method) { m_transformMethod = method; }
    TransformMethod GetTransformMethod() const { return m_transformMethod; }

    // Sets the geometry for one picture and rebuilds the cosine table. The size
    // must come from ChooseTransformSize; nothing is checked here.
    void Setup(int nWidth, int nHeight, int nRowBytes, int nRows, int nTableSize);

    // (W/2, H/2).
    CSize GetHalfSize() const { return m_sizeHalf; }

    int SpectrumIndex(int u, int v, int c) const {
        return (v + m_sizeHalf.cy) * m_sizePicture.cx + (u + m_sizeHalf.cx) + c * m_nPixels;
    }
    int PixelIndex(int x, int y, int c) const { return c + y * m_sizeBits.cx + 3 * x; }
    int FlagIndex(int x, int y) const { return x + y * m_sizePicture.cx; }

    // Writes `value` into all W·H flags.
    void ClearFlags(std::uint8_t* pFlags, std::uint8_t value) const;

    // --- Forward transform: picture bytes → spectrum ---------------------------------

    // All three channels, then ShiftToCentre.
    void Forward(const std::uint8_t* pBits, CComplex* pSpectrum, std::uint8_t* pFlags);

    // The direct transform with the cosine table and phase buckets.
    void ForwardDirect(const std::uint8_t* pBits, CComplex* pSpectrum, std::uint8_t* pFlags);
    // One frequency of channel c and its multiples (remainder reduction / mask reduction).
    void TransformFrequency(const std::uint8_t* pBits, CComplex* pSpectrum, std::uint8_t* pFlags, int c, int u, int v);
    void TransformFrequencyPow2(const std::uint8_t* pBits, CComplex* pSpectrum, std::uint8_t* pFlags, int c, int u,
                                int v);
    // Σ buckets · e^(−2πi·k/N), scaled by 1/(W·H).
    CComplex SumBuckets(const std::int64_t* pBuckets) const;
    // The same for the m-th multiple of the frequency (remainder / mask reduction).
    CComplex SumBucketsMultiple(const std::int64_t* pBuckets, int m) const;
    CComplex SumBucketsMultiplePow2(const std::int64_t* pBuckets, int m) const;
    // Multiplies element (u, v) of every channel by (−1)^(u+v).
    void ShiftToCentre(CComplex* pSpectrum) const;

    // --- Inverse transform: spectrum → double picture ---------------------------------

    // All three channels; the real part of the full sum, no scaling.
    void Inverse(double* pPicture, const CComplex* pSpectrum, std::uint8_t* pFlags);

    // The direct inverse with the cosine table and complex buckets.
    void InverseDirect(double* pPicture, const CComplex* pSpectrum, std::uint8_t* pFlags);
    // One pixel of channel c and the pixels at its multiples from the centre.
    void SynthesisePixel(double* pPicture, const CComplex* pChannel, std::uint8_t* pFlags, int x, int y, int c);
    void SynthesisePixelPow2(double* pPicture, const CComplex* pChannel, std::uint8_t* pFlags, int x, int y, int c);
    // Re Σ B[j] · e^(+2πi·j/N), and the same for the m-th multiple.
    double SumComplexBuckets(const CComplex* pBuckets) const;
    double SumComplexBucketsMultiple(const CComplex* pBuckets, int m) const;
    double SumComplexBucketsMultiplePow2(const CComplex* pBuckets, int m) const;

    // Double picture → packed bytes (rounded and clamped); row padding untouched.
    void ToPicture(std::uint8_t* pBits, const double* pPicture) const;
    // Packed bytes → double picture.
    void FromPicture(const std::uint8_t* pBits, double* pPicture) const;
    // (picture − orig)·factor + 127, clamped, for every pixel and channel.
    void DifferencePicture(const std::uint8_t* pOrig, const double* pPicture, std::uint8_t* pOut,
                           double dFactor) const;

    // --- Spectrum modifications --------------------------------------------------------

    // Multiplies every element but (0, 0) whose power exceeds 1e-20 by fn's factor.
    // DistributionPower is applied as ApplyPower.
    void ApplyDistribution(CComplex* pSpectrum, double dParam, DistributionFunc fn) const;
    // (De) Amplification: DistributionPower's weighting where its powers stay
    // well inside the double range; otherwise the same times one constant per
    // channel, so that the strongest result has magnitude 1. Finite for every
    // finite exponent.
    void ApplyPower(CComplex* pSpectrum, double dParam) const;
    // √(Σ |G|²) over channel c without (0, 0): the channel's standard deviation.
    double GetSpectrumVariation(const CComplex* pSpectrum, int c) const;
    // Rescales channel c to standard deviation dVariation and average dAverage.
    void NormaliseChannel(CComplex* pSpectrum, int c, double dAverage, double dVariation) const;

    // --- Statistics and colour --------------------------------------------------------

    // Per-channel average and population standard deviation of a packed picture.
    void ComputeStatistics(const std::uint8_t* pBits);
    // The same read from a spectrum.
    void ComputeSpectrumStatistics(const CComplex* pSpectrum);
    // Real part of element (0, 0) of channel c.
    double GetSpectrumAverage(const CComplex* pSpectrum, int c) const;
    // Blend, gamma, contrast and light of channel c into pOut.
    void AdjustChannel(const std::uint8_t* pOrig, const double* pPicture, std::uint8_t* pOut, int nBlend,
                       double dLight, double dContrast, int nGamma, int c) const;
    // AdjustChannel for channels 0, 1 and 2 (blue, green, red) with each one's
    // light and contrast, in one pass over the pictures: the same bytes as the
    // three calls, fast enough to follow a slider.
    void AdjustColor(const std::uint8_t* pOrig, const double* pPicture, std::uint8_t* pOut, int nBlend,
                     const double (&dLight)[3], const double (&dContrast)[3], int nGamma) const;

    // --- Fourier file -----------------------------------------------------------------

    // Half sizes then the whole spectrum; false on any failure.
    bool WriteFourier(const std::string& path, const CComplex* pSpectrum) const;
    // Reads a file written for the current geometry; false (buffer untouched) otherwise.
    bool ReadFourier(const std::string& path, CComplex* pSpectrum) const;
    // ReadFourier without messages that also refuses a non-finite value: true only
    // when the buffer now holds the whole file.
    bool ReadFourierIfIntact(const std::string& path, CComplex* pSpectrum) const;
    // Whether every value after the header is a finite number (false when unreadable); needs no Setup.
    static bool FourierFileValuesFinite(const std::string& path);
    // Reads only the half sizes; needs no Setup.
    static bool ReadFourierHeader(const std::string& path, CSize& half);

    // --- State ----------------------------------------------------

    double m_dInvWidth = 0.0;   // 1/W
    double m_dInvHeight = 0.0;  // 1/H
    CSize m_sizePicture;        // W, H
    CSize m_sizeBits;           // row stride S in bytes, row count
    CSize m_sizeHalf;           // hw = W/2, hh = H/2
    CSize m_sizeStep;           // N/W, N/H
    int m_nTableSize = 0;       // N
    int m_nPixels = 0;          // W·H
    std::array<CComplex, MAX_TABLE_SIZE> m_CosTable;  // (cos 2πi/N, sin 2πi/N)
    std::array<std::int64_t, MAX_TABLE_SIZE> m_nBuckets{};  // forward phase buckets
    std::array<CComplex, MAX_TABLE_SIZE> m_cBuckets;  // inverse phase buckets
    bool m_bPowerOfTwo = false;
    int m_nMask = 0;  // N − 1
    double m_dAverageRed = 0.0;
    double m_dAverageBlue = 0.0;
    double m_dAverageGreen = 0.0;
    double m_dVariationRed = 0.0;
    double m_dVariationBlue = 0.0;
    double m_dVariationGreen = 0.0;

private:
    // ApplyDistribution with the weighting compiled into the loop.
    template <typename Weighting>
    void ApplyDistributionWith(CComplex* pSpectrum, double dParam, const Weighting& weighting) const;

    TransformMethod m_transformMethod = TransformMethod::Fast;
    std::unique_ptr<FastTransform> m_pFast;  // plans and scratch for the current size, made on first use
    // The fast path for the current size, or null when it cannot be had.
    FastTransform* FastPath();

    template <bool kMask>
    void TransformFrequencyWith(const std::uint8_t* pBits, CComplex* pSpectrum, std::uint8_t* pFlags, int c, int u,
                                int v);
    template <bool kMask>
    CComplex SumBucketsMultipleWith(const std::int64_t* pBuckets, int m) const;
    template <bool kMask>
    void SynthesisePixelWith(double* pPicture, const CComplex* pChannel, std::uint8_t* pFlags, int x, int y, int c);
    template <bool kMask>
    double SumComplexBucketsMultipleWith(const CComplex* pBuckets, int m) const;
    // p reduced into 0..N−1 by remainder or by mask.
    template <bool kMask>
    int Reduce(int p) const {
        if constexpr (kMask) {
            return p & m_nMask;
        } else {
            return p % m_nTableSize;
        }
    }
};
