#pragma once

// Small value types shared by every layer.

// A width and height in pixels (or any pair of ints named cx, cy).
struct CSize {
    int cx = 0;
    int cy = 0;

    friend bool operator==(const CSize&, const CSize&) = default;
};

// A rectangle from (left, top) to (right, bottom), right and bottom excluded.
struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }

    friend bool operator==(const CRect&, const CRect&) = default;
};
