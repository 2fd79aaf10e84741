#pragma once

#include <optional>

// Whether Caps Lock, Num Lock and Scroll Lock are on.
struct LockKeyStates {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

// The lock keys' states where the window system reports them (X11); none elsewhere.
std::optional<LockKeyStates> QueryLockKeys();
