#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "fourier/Complex.h"
#include "platform/Types.h"

// The radially averaged power spectrum of the three channels. Ring r holds the
// frequencies (u, v) whose R = √(u² + v²) rounds to r, with u and v in index
// units as the weightings use them, so a weighting by a power of R shows as
// that exact slope on log–log axes.
struct RadialSpectrum {
    int nMaxRadius = 0;                        // min(W, H)/2, the outermost ring; 0 when nothing was computed
    std::vector<std::int64_t> counts;          // elements of ring r at index r (ring 0 is the centre alone)
    std::array<std::vector<double>, 3> power;  // mean |G|² of ring r per channel: 0 blue, 1 green, 2 red
};

// log10 P = intercept + slope · log10 r, fitted by least squares.
struct PowerLawFit {
    double dSlope = 0.0;
    double dIntercept = 0.0;
    int nRings = 0;  // rings that took part; below 2 there is no fit and slope and intercept are 0
};

// A range of ring radii, both ends included.
struct RadiusRange {
    double first = 0.0;
    double last = 0.0;
};

// Rings 0 .. min(W, H)/2 of a spectrum laid out as the engine keeps it (three
// channel blocks of W·H, (0, 0) at the centre of each), in one pass over the
// elements inside the outermost ring. Empty (nMaxRadius 0) for a spectrum that
// does not hold 3·W·H elements of an even, positive W × H, or without memory.
RadialSpectrum ComputeRadialSpectrum(std::span<const CComplex> spectrum, CSize size);

// The fit over the rings of channel c inside `range` (and inside 1 .. nMaxRadius)
// whose mean power is positive.
PowerLawFit FitPowerLaw(const RadialSpectrum& radial, int c, RadiusRange range);

// Radius 2 to min(W, H)/4: above the few lowest frequencies, below the finest
// detail, where a photograph's spectrum is closest to a power law.
RadiusRange DefaultFitRange(CSize size);
