#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// JPEG data made and read with libjpeg directly, independently of the
// program's reader and writer.

// Samples top row first, the components of a pixel next to each other.
struct JpegPicture {
    int width = 0;
    int height = 0;
    int components = 3;  // 1 greyscale, 3 RGB, 4 CMYK
    std::vector<std::uint8_t> samples;
};

enum class JpegKind {
    Baseline,
    Progressive,  // libjpeg's standard progressive script
    ManyScans,    // a legal progressive script of 2080 scans (3 components only)
};

std::vector<std::uint8_t> EncodeJpegBytes(const JpegPicture& picture, int quality = 90,
                                          JpegKind kind = JpegKind::Baseline);

// libjpeg's own decoding with its default output (RGB for colour files); nothing
// after a fatal error.
std::optional<JpegPicture> DecodeJpegReference(std::span<const std::uint8_t> bytes);

// A picture whose every sample is value(x, y, component).
template <typename F>
JpegPicture MakeJpegPicture(int width, int height, int components, F value) {
    JpegPicture p{width, height, components, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < components; ++c) {
                p.samples.push_back(static_cast<std::uint8_t>(value(x, y, c)));
            }
        }
    }
    return p;
}
