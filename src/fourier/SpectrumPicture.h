#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "fourier/Complex.h"
#include "fourier/FourierTransform.h"
#include "picture/Dib.h"
#include "platform/Types.h"

// Pictures of a spectrum laid out as the engine keeps it: three channel blocks
// (blue, green, red) of W·H elements, rows v = −H/2 .. H/2−1, columns
// u = −W/2 .. W/2−1. The picture is W × H, 24 bits, and its pixel (x, stored
// row y) shows frequency (x − W/2, y − H/2): (0, 0) lies at the centre, and u
// and v point the way x and y point in the picture the spectrum came from.
//
// Both functions read the spectrum once and return null for a spectrum that
// does not hold 3·W·H elements of a W × H with W and H even and positive, or
// when memory cannot be had.

// How a spectrum picture shows the three channels.
enum class SpectrumColors {
    Channels,  // each channel in its own colour
    Grey,      // one grey picture: the spectrum of the channels' mean
};

// Whether `spectrum` holds the three channels of an even, positive W × H block.
bool FitsSpectrum(std::span<const CComplex> spectrum, CSize size);

// log(1 + |F|), scaled so that the largest value off the centre is white; the
// centre (the average, far larger) is clamped to white. F = W·H·G is the
// transform as a plain sum: the engine's G carries a factor 1/(W·H) that would
// leave nearly every |G| below 1, where the logarithm compresses nothing.
HDIB SpectrumMagnitudeDib(std::span<const CComplex> spectrum, CSize size, SpectrumColors colors);

// The angle of G as a grey level: −π black, 0 mid grey, π white.
HDIB SpectrumPhaseDib(std::span<const CComplex> spectrum, CSize size, SpectrumColors colors);

// The spectrum of pBits, the packed pixel rows of a picture of the size the
// engine is set up for, in the engine's layout; empty when memory cannot be had.
std::vector<CComplex> PictureSpectrum(CFourierTransform& engine, const std::uint8_t* pBits);
