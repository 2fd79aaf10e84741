#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "picture/Dib.h"
#include "picture/PictureLimits.h"

// JPEG files through the libjpeg API (libjpeg-turbo).

// Decodes a JPEG file into a 24-bit picture in `dib` (40-byte header, no
// colour table, rows bottom-up); `size` receives the picture size. Colour,
// greyscale, CMYK and YCCK files all become red, green, blue. A block `dib`
// already names is reused when large enough. Returns 1, or 0:
//   - the file cannot be opened: "can't open %s\n" with the path;
//   - a picture whose block would exceed the size limit (checked before libjpeg
//     or this reader allocates for it), or no memory: "No mem allocated";
//   - anything libjpeg refuses or warns about (not a JPEG file, corrupt data,
//     a file that ends early, too many scans): "can't read " + path, with
//     libjpeg's text as the reason (Shell::ShowFailure). If the picture block
//     was prepared by then, `dib` holds it with the rows decoded so far.
int LoadJpegFile(const std::string& path, HDIB& dib, CSize& size);

// LoadJpegFile for the bytes of a JPEG file already in memory, with the same
// results; of the messages only "No mem allocated" (the fuzz target passes a
// smaller limit).
int ReadJpegStream(std::span<const std::uint8_t> bytes, HDIB& dib, CSize& size,
                   std::uint64_t maxBlockBytes = kMaxPictureBlockBytes);

// Prepares `dib` for a width × height picture of `components` × 8 bits with the
// 40-byte header written: a block it names is reused when at least as large as
// needed; otherwise a new zero-filled block replaces it. Shows
// "MakeBitmapColors0: Components need to be 3" and returns false, with `dib`
// untouched, when `components` is not 3; returns false, with `dib` untouched,
// for a size that is not positive, a block above `maxBlockBytes` or no memory.
bool MakeBitmapColors0(HDIB& dib, int components, int width, int height,
                       std::uint64_t maxBlockBytes = kMaxPictureBlockBytes);

// Exchanges byte 0 and byte 2 of each of `pixels` 3-byte pixels at `row`.
void SwapRedBlue(std::uint8_t* row, int pixels);

// Encodes a 24-bit picture (40-byte header, no colour table) at `quality` (0 to
// 100) as a baseline JPEG file. Returns 1, or 0:
//   - a null handle: nothing is written, nothing shown;
//   - the file cannot be created: "can't open %s\n" with the path;
//   - a picture of another form, or a fatal encoding or write error:
//     path + " failed to process." (libjpeg's own message goes to the standard
//     error stream).
// The file is written beside the target and renamed over it only when
// complete, so a failed save leaves any existing file at `path` as it was. The
// picture in memory is left byte for byte as it was, also after a failure.
int SaveJpegFile(const std::string& path, HDIB& dib, int quality);
