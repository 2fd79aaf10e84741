#pragma once

#include <QFont>
#include <QRect>

// Dialog units: a quarter of the font's average character width across, an
// eighth of its height down, so a template keeps its proportions at any font
// size and screen density.
struct DialogBaseUnits {
    int x = 1;  // average character width in pixels
    int y = 1;  // character height in pixels

    // A rectangle in dialog units in pixels.
    QRect ToPixels(int left, int top, int width, int height) const;
    // A length across / down in pixels.
    int Across(int units) const;
    int Down(int units) const;
};

// The base units of a font: the average width of the 52 Latin letters and the line height.
DialogBaseUnits BaseUnitsOf(const QFont& font);
