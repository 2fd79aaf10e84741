#include "ui/DibImage.h"

#include "ui/ViewCanvas.h"

QImage DibToImage(const HDIB& dib) {
    if (dib.IsNull() || dib.Size() < static_cast<std::size_t>(kInfoHeaderSize)) {
        return {};
    }
    const CSize size = DibSizeAndDepth(dib.Lock()).size;
    if (size.cx <= 0 || size.cy <= 0) {
        return {};
    }
    // The whole picture at 1:1, with the checks of depth and block size the view's rendering makes.
    const CRect whole{0, 0, size.cx, size.cy};
    QImage image(size.cx, size.cy, QImage::Format_RGB32);
    if (image.isNull() || !RenderDib(image, whole, dib, whole, whole)) {
        return {};
    }
    return image;
}
