/*
 * Writes 24-bit pictures as PNG files through libpng's simplified write API. The output goes to a
 * ReplacingFile that is committed only after libpng reports success.
 */
#include "cli/PngFile.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <limits>

#include "platform/ReplacingFile.h"

bool IsPngPath(const std::string& path) {
    // A path shorter than four characters cannot end in ".png".
    if (path.size() < 4) {
        return false;
    }
    std::string ending = path.substr(path.size() - 4);
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ending == ".png";
}

bool SavePngFile(const std::string& path, const HDIB& dib) {
    if (!dib) {
        return false;
    }
    const std::optional<CSize> plain = PlainPicture24Size(dib);
    if (!plain) {
        return false;
    }
    const CSize size = *plain;
    // The row size must fit png_int_32 because it is passed negated as the stride.
    const std::int64_t rowBytes = DibRowBytes(24LL * size.cx);
    if (rowBytes > std::numeric_limits<png_int_32>::max()) {
        return false;
    }
    ReplacingFile out(path);
    if (!out.Open()) {
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size.cx);
    image.height = static_cast<png_uint_32>(size.cy);
    image.format = PNG_FORMAT_BGR;  // the byte order of a 24-bit pixel
    // A negative stride tells libpng that the rows run bottom-up, as stored.
    const int written = png_image_write_to_stdio(&image, out.Stream(), 0, DibPixels(dib.Lock(), 0),
                                                 -static_cast<png_int_32>(rowBytes), nullptr);
    // Releases libpng's state whether or not the write succeeded.
    png_image_free(&image);
    // Short-circuit: a failed write never commits, so the target file stays as it was.
    return written != 0 && out.Commit();
}
