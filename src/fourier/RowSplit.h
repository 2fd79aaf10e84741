#pragma once

#include <cstdint>
#include <system_error>
#include <thread>

// Below about 640 × 480 pixels handing rows to a second thread costs more than it saves.
inline constexpr std::int64_t kTwoThreadPixels = 300'000;

// Whether a picture of width × height pixels is worked on two threads.
inline bool TwoThreadsFor(int width, int height) {
    return static_cast<std::int64_t>(width) * height >= kTwoThreadPixels;
}

// Runs body(first, last) over the rows 0..nRows−1: the lower half on a second
// thread when `twoThreads`, the upper half on this one; all on this one when no
// second thread can be had.
template <typename Body>
void ForRowHalves(int nRows, bool twoThreads, Body body) {
    if (twoThreads) {
        const int middle = nRows / 2;
        try {
            std::thread second([&body, middle, nRows] { body(middle, nRows); });
            body(0, middle);
            second.join();
            return;
        } catch (const std::system_error&) {
            // No second thread to be had: all rows on this one.
        }
    }
    body(0, nRows);
}
