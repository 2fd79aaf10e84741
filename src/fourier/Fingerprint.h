#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "fourier/Complex.h"
#include "platform/Types.h"

// A few low frequencies (u, v) of each channel of a transform, as laid out in the
// spectrum buffer. Together with the mean they tell a picture's own transform from
// another picture's, a mirrored picture's or a weighted spectrum, which all may
// share size and averages. Frequencies a small picture lacks count as zero.
inline constexpr std::array<CSize, 7> kFingerprintFrequencies = {
    CSize{0, 0}, CSize{1, 0}, CSize{0, 1}, CSize{1, 1}, CSize{2, 1}, CSize{1, 2}, CSize{1, -1}};

struct TransformFingerprint {
    // Element [c][k] is frequency kFingerprintFrequencies[k] of channel c (0 blue, 1 green, 2 red).
    std::array<std::array<CComplex, kFingerprintFrequencies.size()>, 3> values{};
};

// Record number of fingerprint frequency k of channel c in a spectrum buffer or
// Fourier file of half sizes `half`; −1 when that size lacks the frequency.
std::int64_t FingerprintRecordIndex(std::size_t k, int c, CSize half);

// The fingerprint of a packed 24-bit picture's transform, computed from its bytes
// in one pass, without the transform; `nRowBytes` is the stride of the pixel rows.
TransformFingerprint FingerprintOfPicture(const std::uint8_t* pBits, CSize size, int nRowBytes);

// The fingerprint read from a spectrum buffer of a W × H picture (half sizes W/2, H/2).
TransformFingerprint FingerprintOfSpectrum(const CComplex* pSpectrum, CSize half);

// The fingerprint of the Fourier file at `path`, read without messages. False unless
// the file is complete for half sizes `half` and the values read are finite.
bool ReadFourierFingerprint(const std::string& path, CSize half, TransformFingerprint& fingerprint);

// Whether two fingerprints agree: every value of channel c within 1e-9 × scale[c],
// where scale[c] is the channel's average plus its standard deviation.
bool FingerprintsMatch(const TransformFingerprint& a, const TransformFingerprint& b,
                       const std::array<double, 3>& scale);
