#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A PNG file decoded to 8-bit red, green, blue, top row first (libpng).
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

std::optional<RgbImage> ReadPngRgb(const std::string& path);
