#pragma once

#include <string>

#include "picture/Dib.h"

// Windows bitmap files: a 14-byte "BM" file header followed by the packed picture.

// Reads a bitmap file into `dib` (a block it names is reused when large enough).
// Colour-table pictures come back as 24 bits; `size` receives the picture size.
// Returns 1, or 0 after telling the user why.
int LoadBmpFile(const std::string& path, HDIB& dib, CSize& size);

// Writes `dib` as a bitmap file; returns 1, or 0 after telling the user why.
// The picture's image-size field is brought up to date on the way.
int SaveBmpFile(const std::string& path, HDIB& dib, int colorTableBytes);
