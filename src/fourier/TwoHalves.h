#pragma once

#include <system_error>
#include <thread>

// Runs body(first, last) over 0 .. count − 1: split at the middle between this
// thread and a second one when `twoThreads` is set, whole on this thread
// otherwise or when no second thread can be had. The body must not throw.
template <typename Body>
void ForTwoHalves(int count, bool twoThreads, Body body) {
    if (twoThreads) {
        const int middle = count / 2;
        try {
            std::thread second([&body, middle, count] { body(middle, count); });
            body(0, middle);
            second.join();
            return;
        } catch (const std::system_error&) {
            // No second thread to be had: all of it on this one.
        }
    }
    body(0, count);
}
