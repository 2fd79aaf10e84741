#pragma once

#include <string>

#include "picture/Dib.h"

// Whether a path names a PNG file (".png" in any case).
bool IsPngPath(const std::string& path);

// Writes a 24-bit picture (40-byte header, no colour table) as an 8-bit RGB PNG
// file. The file is written beside the target and renamed over it only when
// complete; false, with any existing file at `path` left as it was, for a
// picture of another form or when the file cannot be written.
bool SavePngFile(const std::string& path, const HDIB& dib);
