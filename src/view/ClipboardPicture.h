#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "picture/Dib.h"

// Pictures on the clipboard travel as image/bmp: a bitmap file, that is the
// packed picture behind a 14-byte file header.

// The clipboard's name for that form.
inline constexpr std::string_view kClipboardBmpType = "image/bmp";

// The picture as image/bmp bytes; empty without a picture.
std::vector<std::uint8_t> PackClipboardPicture(HDIB& dib);

// Clipboard bytes read as a 24-bit picture by the hardened bitmap reader;
// null for bytes it refuses (malformed, or a picture beyond the size limit).
HDIB ReadClipboardPicture(std::span<const std::uint8_t> bytes);
