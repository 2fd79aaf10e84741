#pragma once

// Small value types shared by every layer.

// A width and height in pixels (or any pair of ints named cx, cy).
struct CSize {
    int cx = 0;
    int cy = 0;

    friend bool operator==(const CSize&, const CSize&) = default;
};
