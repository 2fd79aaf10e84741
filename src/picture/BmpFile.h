#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "picture/Dib.h"
#include "picture/PictureLimits.h"

// Windows bitmap files: a 14-byte "BM" file header followed by the packed picture.
//
// What the reader hands on: every picture it accepts comes back as a 24-bit
// picture with the 40-byte information header, no colour table, compression 0
// and a positive height (rows bottom-up), whatever the file held:
//   - 1-, 4- and 8-bit colour-table pictures are looked up in their table;
//   - 16-bit pictures (5-5-5, or any masks given as bit fields such as 5-6-5)
//     and 32-bit pictures (8-8-8 in the low three bytes, or bit-field masks)
//     are scaled to 8 bits per channel, round(value × 255 / channel maximum);
//   - 24-bit pictures keep their bytes; a bottom-up 24-bit file with a plain
//     40-byte header comes back byte for byte as stored (without the file header);
//   - pictures stored top-down (negative height) are turned bottom-up.
// The header's resolution fields are taken from the file (0 for a core header).
//
// Accepted: the 12-byte core header and the 40-, 52-, 56-, 108- and 124-byte
// information headers (the later forms share the first 40 bytes; their extra
// fields other than the bit-field masks are ignored), planes 1, compression 0
// (1, 4, 8, 16, 24, 32 bits) or 3 (bit fields; 16 and 32 bits). The pixel rows
// start at the file header's pixel-row offset. Refused, without reading past the
// bytes given: anything else, including run-length compression, a width or
// height of 0, a negative width, a colour count above the depth's table size,
// a colour index beyond the colour table, masks that are 0 or not one run of
// bits, an image-size field or any header, masks, colour table or pixel rows
// reaching past the end of the file, and pictures whose 24-bit block would
// exceed the size limit. The file-size field is not read: the file's length decides.

// Reads the whole bitmap file held in `file` into `dib`. A block `dib` already
// names is reused when it is at least as large as the new picture's block;
// otherwise a new one replaces it. Returns false, with `dib` left exactly as it
// was, for a file the reader refuses or memory that cannot be had; `facts`
// receives the description of the picture handed on (all zero on failure), and
// `reason`, when given, what made the reader refuse the file.
bool ReadBmpStream(std::span<const std::uint8_t> file, HDIB& dib, DibFacts& facts,
                   std::uint64_t maxBlockBytes = kMaxPictureBlockBytes, std::string* reason = nullptr);

// Writes `dib` (40-byte information header) to `file` as a bitmap file: the file
// header, the header, `colorTableBytes` of colour table and the pixel rows. The
// picture's image-size field is brought up to date on the way. False, with
// nothing written, for a null handle, another header form, a size that does not
// fit the block or the file format; false also when a write fails.
bool WriteBmpStream(std::FILE* file, HDIB& dib, int colorTableBytes);

// The bytes WriteBmpStream would write, in memory (a picture on the clipboard
// as image/bmp); empty for a picture it declines or memory that cannot be had.
std::vector<std::uint8_t> PackBmpBytes(HDIB& dib, int colorTableBytes) noexcept;

// Reads a bitmap file into `dib` (see ReadBmpStream; `dib` is untouched on
// failure); `size` receives the picture size. Returns 1, or 0 after telling the
// user why: "Failed to open: " + path, "Failed to read: " + path (a read
// error), "Failed to read 2: " + path (not a bitmap this reader takes, or no
// memory), the last with the reader's reason (Shell::ShowFailure).
int LoadBmpFile(const std::string& path, HDIB& dib, CSize& size);

// Writes `dib` as a bitmap file; returns 1, or 0 after telling the user why:
// path + " no bitmap connected to it." (null handle), path + " failed to open"
// (no file can be created beside the target), path + " failed to process."
// (a picture the writer declines, or a write error). The file is written beside
// the target and renamed over it only when complete, so a failed save leaves
// any existing file at `path` as it was.
int SaveBmpFile(const std::string& path, HDIB& dib, int colorTableBytes);
