#pragma once

#include <string>

#include "picture/Dib.h"

// JPEG files through the libjpeg API.

// Decodes a colour JPEG file into a 24-bit picture in `dib` (a block it names is
// reused when large enough); `size` receives the picture size. Returns 1, or 0.
int LoadJpegFile(const std::string& path, HDIB& dib, CSize& size);

// Encodes a 24-bit picture at `quality` (0 to 100, baseline); returns 1, or 0
// after telling the user why. The picture is left byte for byte as it was.
int SaveJpegFile(const std::string& path, HDIB& dib, int quality);
