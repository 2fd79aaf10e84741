#include "ui/DialogUnits.h"

#include <algorithm>

#include <QFontMetrics>

namespace {

// Rounded a * b / c for the small non-negative values of a layout.
int ScaleRounded(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    return static_cast<int>((product + (product >= 0 ? c / 2 : -(c / 2))) / c);
}

}  // namespace

int DialogBaseUnits::Across(int units) const {
    return ScaleRounded(units, x, 4);
}

int DialogBaseUnits::Down(int units) const {
    return ScaleRounded(units, y, 8);
}

QRect DialogBaseUnits::ToPixels(int left, int top, int width, int height) const {
    // Both edges are converted, so neighbouring controls meet exactly.
    const int x0 = Across(left);
    const int y0 = Down(top);
    return {x0, y0, Across(left + width) - x0, Down(top + height) - y0};
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int width = (metrics.horizontalAdvance(letters) + 26) / 52;
    return {std::max(width, 1), std::max(metrics.height(), 1)};
}
