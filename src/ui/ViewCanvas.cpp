/*
 * Keeps a copy of a view's viewport so that repaints redraw as little as possible. Paint first
 * calls Follow, which compares the scene with the one last kept. A new viewport size reallocates
 * the copy, and a different picture, version, source or destination size forgets what was
 * rendered. A change of destination position alone shifts the kept pixels. Render then fills only
 * the exposed parts not yet rendered, and Paint copies the exposed rectangle to the painter.
 */
#include "ui/ViewCanvas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <QPainter>

#include "picture/DibSampling.h"

namespace {

// The row address comes from bytesPerLine, which may include padding beyond width × 4; the product
// is taken in qsizetype so that large images do not overflow int.
std::uint32_t* PixelRow(QImage& image, int y) {
    return reinterpret_cast<std::uint32_t*>(image.bits() + static_cast<qsizetype>(y) * image.bytesPerLine());
}

void FillGrey(QImage& image, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
        std::fill_n(PixelRow(image, y) + r.left(), r.width(), kViewBackground);
    }
}

// Moves the pixels of `image` by (dx, dy); what moves out is lost, what is uncovered is left as it was.
void ShiftPixels(QImage& image, int dx, int dy) {
    const int w = image.width();
    const int h = image.height();
    // A shift by the whole width or height leaves nothing to move; Follow's clipping of the
    // translated rendered region then leaves it empty, so everything is rendered again.
    if (std::abs(dx) >= w || std::abs(dy) >= h) {
        return;
    }
    const int rows = h - std::abs(dy);
    // Example: width 10 and dx = 3 copy the 7 leftmost pixels of each row to columns 3 to 9, 28
    // bytes per row; memmove allows the source and target within one row to overlap.
    const auto rowBytes = static_cast<std::size_t>(w - std::abs(dx)) * sizeof(std::uint32_t);
    const auto moveRow = [&](int i) {
        std::memmove(PixelRow(image, std::max(0, dy) + i) + std::max(0, dx),
                     PixelRow(image, std::max(0, -dy) + i) + std::max(0, -dx), rowBytes);
    };
    if (dy > 0) {  // downwards: the bottom rows first, so that none is overwritten before it moves
        for (int i = rows - 1; i >= 0; --i) {
            moveRow(i);
        }
    } else {
        for (int i = 0; i < rows; ++i) {
            moveRow(i);
        }
    }
}

const std::uint8_t* BlockOf(const ViewScene& scene) {
    // The locked block's address is what Follow compares to notice a different picture; an absent
    // or null picture gives null.
    return scene.dib != nullptr && !scene.dib->IsNull() ? scene.dib->Lock() : nullptr;
}

}  // namespace

bool RenderDib(QImage& canvas, const CRect& destination, const HDIB& dib, const CRect& source, const CRect& area) {
    if (canvas.format() != QImage::Format_RGB32) {
        return false;
    }
    // Clipped to the destination first and then to the canvas, so the row and column handed to
    // SampleDibArea lie inside the image.
    const CRect onCanvas = ClipRect(ClipRect(area, destination), {0, 0, canvas.width(), canvas.height()});
    if (onCanvas.Width() <= 0) {
        return false;
    }
    // The stride is counted in pixels rather than bytes, because SampleDibArea receives a uint32
    // pointer.
    const auto stride = static_cast<std::size_t>(canvas.bytesPerLine()) / sizeof(std::uint32_t);
    return SampleDibArea(dib, destination, source, onCanvas, PixelRow(canvas, onCanvas.top) + onCanvas.left, stride);
}

void ViewCanvas::Paint(QPainter& painter, const ViewScene& scene, const QRect& exposed) {
    const QRect visible = exposed & QRect(QPoint(0, 0), scene.viewport);
    if (visible.isEmpty()) {
        return;
    }
    // Follow runs before the null check because it is what allocates the kept pixels for a new
    // viewport size; a failed allocation leaves them null.
    Follow(scene);
    if (m_pixels.isNull()) {  // no memory for the kept pixels: grey rather than nothing
        painter.fillRect(visible, QColor(kViewBackground));
        return;
    }
    const QRegion missing = QRegion(visible) - m_rendered;
    if (!missing.isEmpty()) {
        Render(missing, scene);
    }
    painter.drawImage(visible.topLeft(), m_pixels, visible);
}

void ViewCanvas::Follow(const ViewScene& scene) {
    const std::uint8_t* block = BlockOf(scene);
    // The destination's position is left out of this comparison: a new origin with the same size
    // is a scroll, which the last branch handles by moving the pixels.
    const bool samePicture = block == m_block && scene.version == m_version && scene.source == m_source &&
                             scene.destination.Width() == m_destination.Width() &&
                             scene.destination.Height() == m_destination.Height();
    if (m_pixels.size() != scene.viewport) {
        m_pixels = QImage(scene.viewport, QImage::Format_RGB32);
        m_rendered = QRegion();
    } else if (!samePicture) {
        m_rendered = QRegion();
    } else {
        const int dx = scene.destination.left - m_destination.left;
        const int dy = scene.destination.top - m_destination.top;
        if ((dx != 0 || dy != 0) && !m_rendered.isEmpty()) {
            ShiftPixels(m_pixels, dx, dy);
            m_rendered = m_rendered.translated(dx, dy) & QRect(QPoint(0, 0), scene.viewport);
        }
    }
    m_block = block;
    m_version = scene.version;
    m_destination = scene.destination;
    m_source = scene.source;
}

void ViewCanvas::Render(const QRegion& missing, const ViewScene& scene) {
    for (const QRect& r : missing) {
        QRegion grey(r);
        // When there is no picture or RenderDib returns false, the whole rectangle is filled grey;
        // otherwise only its part outside the destination is.
        if (scene.dib != nullptr && RenderDib(m_pixels, scene.destination, *scene.dib, scene.source, ToCRect(r))) {
            grey -= ToQRect(scene.destination);
        }
        for (const QRect& g : grey) {
            FillGrey(m_pixels, g);
        }
    }
    m_rendered += missing;
}
