#pragma once

#include <cstdint>

#include <QImage>
#include <QRegion>

#include "picture/Dib.h"
#include "platform/Types.h"
#include "view/ViewLayout.h"

class QPainter;

// Grey around the picture.
inline constexpr QRgb kViewBackground = qRgb(kViewBackgroundGrey, kViewBackgroundGrey, kViewBackgroundGrey);

inline QRect ToQRect(const CRect& r) {
    return {r.left, r.top, r.Width(), r.Height()};
}

inline CRect ToCRect(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// What a view's viewport of `viewport` size shows: the `source` part of `*dib`
// stretched over `destination` (viewport coordinates, scrolling applied), grey
// around it; only grey when `dib` is null. `version` changes whenever the
// picture's pixels may have changed.
struct ViewScene {
    const HDIB* dib = nullptr;
    std::uint64_t version = 0;
    CRect destination;
    CRect source;
    QSize viewport;
};

// Renders the picture's part of `area` (canvas coordinates, clipped to the
// destination and the canvas) into `canvas`, a Format_RGB32 image: the first
// stored row at the bottom, whole pixels repeated or dropped, never blended.
// False, leaving the canvas as it was, when the picture cannot be painted.
bool RenderDib(QImage& canvas, const CRect& destination, const HDIB& dib, const CRect& source, const CRect& area);

// Paints a view's viewport and keeps what it painted, at most the viewport's
// size: a repaint of an unchanged view (an expose) draws kept pixels only, and
// after scrolling the kept pixels move with the picture, so that only the
// newly uncovered strip is rendered. A change of picture, version, magnification
// or size renders again whatever is exposed next.
class ViewCanvas {
public:
    void Paint(QPainter& painter, const ViewScene& scene, const QRect& exposed);
    // Renders everything again at the next paint: the picture may have changed in place.
    void Forget() { m_rendered = QRegion(); }
    QSize KeptSize() const { return m_pixels.size(); }

private:
    // Makes the kept pixels those of `scene`, moving them when only the scroll position changed.
    void Follow(const ViewScene& scene);
    void Render(const QRegion& missing, const ViewScene& scene);

    QImage m_pixels;      // the viewport as last painted
    QRegion m_rendered;   // the part of m_pixels that shows the current scene
    const std::uint8_t* m_block = nullptr;  // the scene m_pixels shows
    std::uint64_t m_version = 0;
    CRect m_destination;
    CRect m_source;
};
