#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fourier/FourierTransform.h"
#include "picture/Dib.h"

// A 24-bit picture whose byte (x, y, c) is value(x, y, c); y counts stored rows.
HDIB MakePicture24(int width, int height, const std::function<std::uint8_t(int x, int y, int c)>& value);

// A 24-bit picture of reproducible pseudo-random bytes.
HDIB MakeNoisePicture24(int width, int height, std::uint32_t seed = 1);

// Reproducible pseudo-random elements with no symmetry at all, as after a one-frequency operation.
std::vector<CComplex> MakeRandomSpectrum(std::size_t count, std::uint32_t seed = 99);

// "WxH", the name of a size case in a TEST_P table.
std::string SizeCaseName(const testing::TestParamInfo<CSize>& info);

// The blue, green and red bytes of pixel x in stored row `row` (0 is the bottom
// row) of a 24-bit picture with the 40-byte header.
std::array<std::uint8_t, 3> StoredPixel(const HDIB& dib, int x, int row);

// An engine set up for an accepted W × H with its three working buffers.
struct EngineWithBuffers {
    EngineWithBuffers(int width, int height);

    std::uint8_t* Pixels() { return DibPixels(picture.Lock(), 0); }

    std::unique_ptr<CFourierTransform> engine = std::make_unique<CFourierTransform>();
    HDIB picture;
    std::vector<CComplex> spectrum;
    std::vector<double> doubles;
    std::vector<std::uint8_t> flags;
};
