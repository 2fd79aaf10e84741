/*
 * Makes reproducible 24-bit pictures and spectra for the Fourier tests, plus an engine fixture.
 * Pixel bytes are written through DibPixels in rows of DibRowBytes length, with y counting stored
 * rows. The noise and spectrum generators advance one 32-bit linear congruential state per value,
 * so each result depends on the order in which values are requested.
 */
#include "support/TestPictures.h"

#include <stdexcept>

#include "fourier/SizeRule.h"

HDIB MakePicture24(int width, int height, const std::function<std::uint8_t(int x, int y, int c)>& value) {
    HDIB dib = CreateDib24(width, height);
    std::uint8_t* rows = DibPixels(dib.Lock(), 0);
    const std::int64_t stride = DibRowBytes(24LL * width);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                // Byte c of pixel x in stored row y sits at y × stride + 3x + c.
                rows[y * stride + 3 * x + c] = value(x, y, c);
            }
        }
    }
    return dib;
}

HDIB MakeNoisePicture24(int width, int height, std::uint32_t seed) {
    // The lambda holds the state by reference, so each call advances it. MakePicture24 asks for c
    // fastest, then x, then y, and the top 8 bits of the state become the byte.
    std::uint32_t state = seed * 2654435761u + 12345u;
    return MakePicture24(width, height, [&state](int, int, int) {
        state = state * 1664525u + 1013904223u;
        return static_cast<std::uint8_t>(state >> 24);
    });
}

std::vector<CComplex> MakeRandomSpectrum(std::size_t count, std::uint32_t seed) {
    std::vector<CComplex> s(count);
    std::uint32_t state = seed;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits divided by 2^24 give [0, 1), shifted to [-0.5, 0.5). After the factor of
        // 40, each part lies in [-20, 20).
        return (static_cast<double>(state >> 8) / (1 << 24)) - 0.5;
    };
    for (CComplex& z : s) {
        // A braced list is evaluated left to right, so the real part always takes the earlier
        // value.
        z = {next() * 40, next() * 40};
    }
    return s;
}

std::string SizeCaseName(const testing::TestParamInfo<CSize>& info) {
    return std::to_string(info.param.cx) + "x" + std::to_string(info.param.cy);
}

std::array<std::uint8_t, 3> StoredPixel(const HDIB& dib, int x, int row) {
    const std::uint8_t* header = dib.Lock();
    const DibFacts facts = DibDescribe(header);
    // Rows are counted from the start of the pixel data, so row 0 is the first stored row.
    const std::uint8_t* p = DibPixels(header, 0) + row * DibRowBytes(24LL * facts.size.cx) + 3 * x;
    return {p[0], p[1], p[2]};
}

EngineWithBuffers::EngineWithBuffers(int width, int height) {
    CSize size;
    const int n = ChooseTransformSize(width, height, size);
    // Only a size the rule keeps unchanged is accepted; for any size it would alter, or reject
    // with 0, the constructor throws.
    if (n == 0 || size != CSize{width, height}) {
        throw std::invalid_argument("not an accepted picture size");
    }
    // The seed comes from the size, so each size gets its own noise and the same size always gets
    // the same noise.
    picture = MakeNoisePicture24(width, height, static_cast<std::uint32_t>(width * 7919 + height));
    const int stride = static_cast<int>(DibRowBytes(24LL * width));
    engine->Setup(width, height, stride, height, n);
    // The spectrum holds three complex elements per pixel, the doubles one per stored byte (stride
    // × height), and the flags one per pixel.
    spectrum.resize(3ULL * width * height);
    doubles.resize(static_cast<std::size_t>(stride) * height);
    flags.resize(static_cast<std::size_t>(width) * height);
}
