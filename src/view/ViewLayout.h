#pragma once

#include <string>

#include "platform/Types.h"

// What the picture view computes before it paints, without a window: the
// magnification and its cycle, the scroll range, where the picture goes on the
// screen or on paper, and the size text of the status bar.

// Magnifications: m_nZoom of a view is one of these.
inline constexpr int ZOOM_FIT = 0;  // stretched to the whole client area
inline constexpr int ZOOM_100 = 1;
inline constexpr int ZOOM_200 = 2;
inline constexpr int ZOOM_400 = 4;

// Grey painted around the picture.
inline constexpr int kViewBackgroundGrey = 200;

// The next magnification of the cycle Fit, 100%, 200%, 400%, Fit.
int NextMagnification(int zoom);
// The previous one.
int PrevMagnification(int zoom);

// Total scroll size: the client area's right and bottom at Fit (no scrolling),
// the picture times the magnification otherwise.
CSize ScrollSize(int zoom, CSize picture, const CRect& client);

// Where the whole picture is painted on the screen, in scrolled coordinates:
// the client rectangle at Fit, proportions lost; (0, 0, W·zoom, H·zoom) otherwise.
CRect ScreenDestination(int zoom, CSize picture, const CRect& client);

// A printer page: its printable size in device pixels and its resolution.
struct PageMetrics {
    int cxPage = 0;  // device pixels across
    int cyPage = 0;  // device pixels down
    int cxInch = 0;  // pixels per inch across
    int cyInch = 0;  // pixels per inch down
};

// Where the picture goes on paper: at the top left, as large as the page
// allows with its proportions kept in inches, the computed side truncated.
// Empty for a picture or page without size.
CRect PrintDestination(CSize picture, const PageMetrics& page);

// "Size : " + "    X: " + W + "     Y: " + H.
std::string SizeStatusText(CSize picture);

// The text of the status bar's size pane, one for the whole process: the
// size of the picture last painted.
std::string& StatusPaneText();
