#include "ui/DibImage.h"

QImage DibToImage(const HDIB& dib) {
    if (dib.IsNull() || dib.Size() < static_cast<std::size_t>(kInfoHeaderSize)) {
        return {};
    }
    const DibSizeDepth facts = DibSizeAndDepth(dib.Lock());
    const int width = facts.size.cx;
    const int height = facts.size.cy;
    if (facts.bitCount != 24 || width <= 0 || height <= 0) {
        return {};
    }
    const std::int64_t rowBytes = DibRowBytes(std::int64_t{width} * 24);
    if (kInfoHeaderSize + rowBytes * height > static_cast<std::int64_t>(dib.Size())) {
        return {};
    }
    QImage image(width, height, QImage::Format_RGB888);
    if (image.isNull()) {
        return {};
    }
    const std::uint8_t* pixels = dib.Lock() + kInfoHeaderSize;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = pixels + rowBytes * (height - 1 - y);
        std::uint8_t* out = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            out[3 * x] = row[3 * x + 2];
            out[3 * x + 1] = row[3 * x + 1];
            out[3 * x + 2] = row[3 * x];
        }
    }
    return image;
}
