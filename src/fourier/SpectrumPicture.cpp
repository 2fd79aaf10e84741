#include "fourier/SpectrumPicture.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <memory>
#include <new>

#include "fourier/FourierTransform.h"
#include "fourier/RowSplit.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The spectrum of the grey picture (b + g + r)/3 at element k of a block.
CComplex GreyElement(const CComplex* spectrum, std::size_t plane, std::size_t k) {
    const CComplex& b = spectrum[k];
    const CComplex& g = spectrum[plane + k];
    const CComplex& r = spectrum[2 * plane + k];
    return {(b.m_re + g.m_re + r.m_re) / 3.0, (b.m_im + g.m_im + r.m_im) / 3.0};
}

// ln x for 1 ≤ x ≤ 10^15, within 5e-6 of std::log and several times faster: the
// exponent of the float, then ln of the mantissa m in [1, 2) from the series
// 2·(t + t³/3 + t⁵/5 + t⁷/7 + t⁹/9) in t = (m − 1)/(m + 1) ≤ 1/3. A picture has
// 256 levels, so nothing finer shows.
inline float LogAtLeastOne(float x) {
    const auto bits = std::bit_cast<std::uint32_t>(x);
    const auto exponent = static_cast<float>(static_cast<int>(bits >> 23) - 127);
    const float m = std::bit_cast<float>((bits & 0x007FFFFFU) | 0x3F800000U);
    const float t = (m - 1.0F) / (m + 1.0F);
    const float t2 = t * t;
    const float series = t * (2.0F + t2 * (2.0F / 3.0F + t2 * (2.0F / 5.0F + t2 * (2.0F / 7.0F + t2 * (2.0F / 9.0F)))));
    return exponent * 0.6931471805599453F + series;
}

// ln(1 + s·|z|) from the square of the scale, s². Elements read from a damaged
// file stay in bounds: an infinite or huge magnitude counts as 10^15, not a
// number as 0.
inline float LogMagnitude(const CComplex& z, double scaleSquared) {
    double power = (z.m_re * z.m_re + z.m_im * z.m_im) * scaleSquared;
    power = power > 0.0 ? power : 0.0;  // not a number too
    power = power < 1e30 ? power : 1e30;
    return LogAtLeastOne(1.0F + std::sqrt(static_cast<float>(power)));
}

// A level from a value of 0 or more: value·scale rounded, at most 255.
std::uint8_t Level(float value, float scale) {
    return static_cast<std::uint8_t>(std::min(value * scale, 255.0F) + 0.5F);
}

// Angle 0 lands on 127.5 exactly, so it rounds to 128 whatever the rounding of π.
std::uint8_t PhaseLevel(const CComplex& z) {
    return ClampToByte(127.5 + std::atan2(z.m_im, z.m_re) * (127.5 / kPi));
}

// A W × H picture whose pixel (x, y) gets its bytes from pixel(bytes, k), with
// k = y·W + x the index of its frequency inside a channel block.
template <typename PixelFn>
HDIB SpectrumDib(CSize size, PixelFn pixel) {
    HDIB dib = CreateDib24(size.cx, size.cy);
    if (!dib) {
        return {};
    }
    std::uint8_t* bits = DibPixels(dib.Lock(), 0);
    const auto stride = static_cast<std::size_t>(DibRowBytes(24LL * size.cx));
    ForRowHalves(size.cy, TwoThreadsFor(size.cx, size.cy), [&](int first, int last) {
        std::size_t k = static_cast<std::size_t>(first) * size.cx;
        for (int y = first; y < last; ++y) {
            std::uint8_t* bytes = bits + y * stride;
            for (int x = 0; x < size.cx; ++x, ++k, bytes += 3) {
                pixel(bytes, k);
            }
        }
    });
    return dib;
}

// Elements whose log magnitudes are computed together, a whole number of vector registers.
constexpr std::size_t kChunk = 16;

// values[k] = ln(1 + s·|element(k)|) for k in [first, last); returns their largest.
// Whole chunks go through local arrays, which nothing else can alias, so the
// compiler turns their loop into vector instructions.
template <typename ElementFn>
[[gnu::always_inline]] inline float LogMagnitudes(float* values, std::size_t first, std::size_t last,
                                                  double scaleSquared, ElementFn element) {
    std::array<float, kChunk> lanes{};  // the largest value seen in each lane
    std::size_t k = first;
    for (; last - k >= kChunk; k += kChunk) {
        std::array<float, kChunk> chunk;
        for (std::size_t i = 0; i < kChunk; ++i) {
            chunk[i] = LogMagnitude(element(k + i), scaleSquared);
            lanes[i] = std::max(lanes[i], chunk[i]);
        }
        std::copy(chunk.begin(), chunk.end(), values + k);
    }
    for (; k < last; ++k) {
        values[k] = LogMagnitude(element(k), scaleSquared);
        lanes[0] = std::max(lanes[0], values[k]);
    }
    return *std::max_element(lanes.begin(), lanes.end());
}

// The loop above is most of the work of a magnitude picture; on processors
// with wider vector registers a second copy of it uses them, chosen at start-up.
#if defined(__x86_64__)
#define ONDULIX_WIDE_VECTORS [[gnu::target_clones("avx2", "default")]]
#else
#define ONDULIX_WIDE_VECTORS
#endif

// LogMagnitudes of one channel block.
ONDULIX_WIDE_VECTORS float BlockLogMagnitudes(const CComplex* block, float* values, std::size_t first,
                                              std::size_t last, double scaleSquared) {
    return LogMagnitudes(values, first, last, scaleSquared, [block](std::size_t k) { return block[k]; });
}

// LogMagnitudes of the grey picture's spectrum.
ONDULIX_WIDE_VECTORS float GreyLogMagnitudes(const CComplex* spectrum, std::size_t plane, float* values,
                                             std::size_t first, std::size_t last, double scaleSquared) {
    return LogMagnitudes(values, first, last, scaleSquared,
                         [spectrum, plane](std::size_t k) { return GreyElement(spectrum, plane, k); });
}

#undef ONDULIX_WIDE_VECTORS

// range(first, last) over [first, last) leaving out the centre, whose value is
// computed by range too but not counted in the largest returned.
template <typename RangeFn>
float LargestOffCentre(std::size_t first, std::size_t last, std::size_t centre, RangeFn range) {
    if (centre < first || centre >= last) {
        return range(first, last);
    }
    range(centre, centre + 1);
    return std::max(range(first, centre), range(centre + 1, last));
}

}  // namespace

bool FitsSpectrum(std::span<const CComplex> spectrum, CSize size) {
    return size.cx > 0 && size.cy > 0 && size.cx % 2 == 0 && size.cy % 2 == 0 &&
           spectrum.size() == 3 * static_cast<std::uint64_t>(size.cx) * static_cast<std::uint64_t>(size.cy);
}

HDIB SpectrumMagnitudeDib(std::span<const CComplex> spectrum, CSize size, SpectrumColors colors) {
    if (!FitsSpectrum(spectrum, size)) {
        return {};
    }
    const std::size_t plane = static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy);
    const std::size_t centre = static_cast<std::size_t>(size.cy / 2) * size.cx + size.cx / 2;
    const bool grey = colors == SpectrumColors::Grey;
    const std::size_t planes = grey ? 1 : 3;
    // Every value is written before it is read: no need to clear the memory first.
    std::unique_ptr<float[]> scratch;
    try {
        scratch = std::make_unique_for_overwrite<float[]>(planes * plane);
    } catch (const std::bad_alloc&) {
        return {};
    }
    // One pass over the spectrum into log magnitudes, noting the largest value
    // off the centre; then the scaling into levels.
    float* values = scratch.get();
    const CComplex* data = spectrum.data();
    // |F| = W·H·|G|: the sum without the 1/(W·H) of the engine's transform. Most
    // |G| lie far below 1, where ln(1 + |G|) is |G| itself and would show black.
    const double scaleSquared = static_cast<double>(plane) * static_cast<double>(plane);
    float largestOfHalf[2] = {0.0F, 0.0F};
    ForRowHalves(size.cy, TwoThreadsFor(size.cx, size.cy), [&](int firstRow, int lastRow) {
        const std::size_t first = static_cast<std::size_t>(firstRow) * size.cx;
        const std::size_t last = static_cast<std::size_t>(lastRow) * size.cx;
        float& largest = largestOfHalf[firstRow == 0 ? 0 : 1];
        if (grey) {
            largest = LargestOffCentre(first, last, centre, [&](std::size_t from, std::size_t to) {
                return GreyLogMagnitudes(data, plane, values, from, to, scaleSquared);
            });
            return;
        }
        for (std::size_t c = 0; c < 3; ++c) {
            largest = std::max(largest, LargestOffCentre(first, last, centre, [&](std::size_t from, std::size_t to) {
                                   return BlockLogMagnitudes(data + c * plane, values + c * plane, from, to,
                                                             scaleSquared);
                               }));
        }
    });
    float largest = std::max(largestOfHalf[0], largestOfHalf[1]);
    if (largest == 0.0F) {  // nothing off the centre: the centre alone shows, white
        for (std::size_t c = 0; c < planes; ++c) {
            largest = std::max(largest, values[c * plane + centre]);
        }
    }
    const float scale = largest > 0.0F ? 255.0F / largest : 0.0F;
    if (grey) {
        return SpectrumDib(size, [&](std::uint8_t* bytes, std::size_t k) {
            bytes[0] = bytes[1] = bytes[2] = Level(values[k], scale);
        });
    }
    return SpectrumDib(size, [&](std::uint8_t* bytes, std::size_t k) {
        bytes[0] = Level(values[k], scale);
        bytes[1] = Level(values[plane + k], scale);
        bytes[2] = Level(values[2 * plane + k], scale);
    });
}

HDIB SpectrumPhaseDib(std::span<const CComplex> spectrum, CSize size, SpectrumColors colors) {
    if (!FitsSpectrum(spectrum, size)) {
        return {};
    }
    const std::size_t plane = static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy);
    const CComplex* data = spectrum.data();
    if (colors == SpectrumColors::Grey) {
        return SpectrumDib(size, [&](std::uint8_t* bytes, std::size_t k) {
            bytes[0] = bytes[1] = bytes[2] = PhaseLevel(GreyElement(data, plane, k));
        });
    }
    return SpectrumDib(size, [&](std::uint8_t* bytes, std::size_t k) {
        for (std::size_t c = 0; c < 3; ++c) {
            bytes[c] = PhaseLevel(data[c * plane + k]);
        }
    });
}

std::vector<CComplex> PictureSpectrum(CFourierTransform& engine, const std::uint8_t* pBits) {
    const CSize size = engine.m_sizePicture;
    std::vector<CComplex> spectrum;
    std::vector<std::uint8_t> flags;  // the direct transform's scratch
    try {
        spectrum.resize(3 * static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy));
        flags.resize(static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy));
    } catch (const std::bad_alloc&) {
        return {};
    }
    engine.Forward(pBits, spectrum.data(), flags.data());
    return spectrum;
}
