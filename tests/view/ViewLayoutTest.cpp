/*
 * Tests the layout functions apart from any window. It covers magnification stepping, the scroll
 * range and screen rectangle for each zoom, the printed rectangle that keeps a picture's
 * proportions in inches, and the status-bar size text. Each table row is one case checked in a
 * loop.
 */
#include <gtest/gtest.h>

#include "view/ViewLayout.h"

TEST(ViewLayout, MagnificationCycleBothWays) {
    const struct {
        int zoom, next, prev;
    } cycle[] = {
        {ZOOM_FIT, ZOOM_100, ZOOM_400},
        {ZOOM_100, ZOOM_200, ZOOM_FIT},
        {ZOOM_200, ZOOM_400, ZOOM_100},
        {ZOOM_400, ZOOM_FIT, ZOOM_200},
    };
    // Both directions are checked from every magnification, so the wrap at each end of the cycle
    // is covered.
    for (const auto& c : cycle) {
        EXPECT_EQ(NextMagnification(c.zoom), c.next) << c.zoom;
        EXPECT_EQ(PrevMagnification(c.zoom), c.prev) << c.zoom;
    }
}

TEST(ViewLayout, ScrollRangeAndDestinationOnScreen) {
    const struct {
        int zoom;
        CSize picture;
        CRect client;
        CSize scroll;
        CRect destination;
    } cases[] = {
        {ZOOM_400, {100, 50}, {0, 0, 300, 300}, {400, 200}, {0, 0, 400, 200}},
        {ZOOM_FIT, {100, 50}, {0, 0, 300, 300}, {300, 300}, {0, 0, 300, 300}},  // stretched, no scroll bars
        {ZOOM_100, {640, 480}, {0, 0, 300, 200}, {640, 480}, {0, 0, 640, 480}},
        {ZOOM_200, {640, 480}, {0, 0, 2000, 2000}, {1280, 960}, {0, 0, 1280, 960}},
    };
    // Fixed zooms scale the picture by 1, 2 or 4 whatever the client size, so the scroll range may
    // be larger or smaller than the window. Fit stretches the picture to the client instead.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        EXPECT_EQ(ScrollSize(c.zoom, c.picture, c.client), c.scroll);
        EXPECT_EQ(ScreenDestination(c.zoom, c.picture, c.client), c.destination);
    }
}

TEST(ViewLayout, PrintedPictureKeepsItsProportionsInInches) {
    const struct {
        const char* name;
        CSize picture;
        PageMetrics page;
        CRect destination;
    } cases[] = {
        {"wide picture fills the width", {200, 100}, {4800, 6600, 600, 600}, {0, 0, 4800, 2400}},
        {"tall picture fills the height", {100, 300}, {4800, 6600, 600, 600}, {0, 0, 2200, 6600}},
        // 8 in across at 600 dpi, 22 in down at 300 dpi: 8 × 8 in is 4800 × 2400 pixels.
        {"square on unequal resolutions", {100, 100}, {4800, 6600, 600, 300}, {0, 0, 4800, 2400}},
        {"computed side truncated", {3, 7}, {1000, 1000, 100, 100}, {0, 0, 428, 1000}},
        // 4096 × 9600 × 1200 does not fit 32 bits.
        {"large picture on a fine printer", {4096, 4096}, {9600, 13200, 1200, 1200}, {0, 0, 9600, 9600}},
        {"no resolution", {100, 100}, {4800, 6600, 0, 600}, {}},
        {"no picture", {0, 0}, {4800, 6600, 600, 600}, {}},
    };
    // The picture fills whichever page side it meets first, and the other side follows from the
    // ratio and is truncated: 1000 × 3 / 7 = 428.57 gives 428. Zero resolution or zero picture
    // size gives an empty rectangle.
    for (const auto& c : cases) {
        EXPECT_EQ(PrintDestination(c.picture, c.page), c.destination) << c.name;
    }
}

TEST(ViewLayout, SizeTextOfTheStatusBar) {
    // Labels and numbers are separated by runs of spaces exactly as the status bar shows them.
    EXPECT_EQ(SizeStatusText({640, 480}), "Size :     X: 640     Y: 480");
}
