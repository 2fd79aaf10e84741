/*
 * Layout arithmetic for the picture view: the magnification cycle, the scroll range and
 * destination on screen, the largest page rectangle with the picture's proportions, and the size
 * text.
 */
#include "view/ViewLayout.h"


int NextMagnification(int zoom) {
    switch (zoom) {
        case ZOOM_FIT: return ZOOM_100;
        case ZOOM_100: return ZOOM_200;
        case ZOOM_200: return ZOOM_400;
        default: return ZOOM_FIT;
    }
}

int PrevMagnification(int zoom) {
    switch (zoom) {
        case ZOOM_FIT: return ZOOM_400;
        case ZOOM_400: return ZOOM_200;
        case ZOOM_200: return ZOOM_100;
        default: return ZOOM_FIT;
    }
}

CSize ScrollSize(int zoom, CSize picture, const CRect& client) {
    if (zoom == ZOOM_FIT) {
        // Fit takes the client's right and bottom as its size, so there is nothing to scroll; the
        // other magnifications multiply the picture size by the zoom value.
        return {client.right, client.bottom};
    }
    return {picture.cx * zoom, picture.cy * zoom};
}

CRect ScreenDestination(int zoom, CSize picture, const CRect& client) {
    if (zoom == ZOOM_FIT) {
        return client;
    }
    return {0, 0, picture.cx * zoom, picture.cy * zoom};
}

CRect PrintDestination(CSize picture, const PageMetrics& page) {
    if (picture.cx <= 0 || picture.cy <= 0 || page.cxPage <= 0 || page.cyPage <= 0 || page.cxInch <= 0 ||
        page.cyInch <= 0) {
        return {};
    }
    // In doubles: W × page pixels × resolution overflows 32 bits on today's printers.
    const double w = picture.cx;
    const double h = picture.cy;
    const double a = w * page.cxInch / page.cxPage;
    const double b = h * page.cyInch / page.cyPage;
    // a and b are the picture's pixels per page inch across and down; the larger one decides which
    // page dimension is filled. Example: a picture of 100 × 50 on a 1000 × 1000 page at 100 per
    // inch gives a = 10 and b = 5, so the rectangle is 1000 × 500.
    if (a > b) {
        return {0, 0, page.cxPage, static_cast<int>(h * page.cxPage * page.cyInch / (w * page.cxInch))};
    }
    return {0, 0, static_cast<int>(w * page.cyPage * page.cxInch / (h * page.cyInch)), page.cyPage};
}

std::string SizeStatusText(CSize picture) {
    return "Size : " + std::string("    X: ") + std::to_string(picture.cx) + "     Y: " + std::to_string(picture.cy);
}

std::string& StatusPaneText() {
    static std::string text = "initial length of the string";
    return text;
}
