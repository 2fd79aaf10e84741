/*
 * Reads a PNG with libpng's simplified API as 8-bit RGB, whatever the file stores; an unreadable
 * header or undecodable pixels give nullopt.
 */
#include "support/PngReference.h"

#include <png.h>

std::optional<RgbImage> ReadPngRgb(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGB;
    RgbImage result;
    result.width = static_cast<int>(image.width);
    result.height = static_cast<int>(image.height);
    // Sized after the format is set, because PNG_IMAGE_SIZE depends on it.
    result.rgb.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, result.rgb.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return std::nullopt;
    }
    return result;
}
