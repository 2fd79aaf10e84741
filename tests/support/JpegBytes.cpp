/*
 * Builds JPEG test data and decodes it with libjpeg alone, as a yardstick that does not share code
 * with the program's reader and writer. EncodeJpegBytes feeds a JpegPicture row by row into an
 * in-memory compressor, using baseline, libjpeg's simple progression or the long script from
 * ManyScansScript. DecodeJpegReference runs the decompressor over a byte span and routes fatal
 * errors through ErrorJump, so a broken file ends in nullopt instead of process exit.
 */
#include "support/JpegBytes.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

namespace {

// The libjpeg error manager is the first member, so the err pointer libjpeg holds can be cast back
// to the whole struct to reach the jump buffer.
struct ErrorJump {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void JumpOnError(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorJump*>(cinfo->err)->jump, 1);
}

void SilentMessage(j_common_ptr) {}

// 2080 scans: DC of all components, then every AC coefficient of every
// component alone, in eleven steps of successive approximation.
std::vector<jpeg_scan_info> ManyScansScript() {
    std::vector<jpeg_scan_info> scans;
    // The fields are component count, component indices, Ss, Se, Ah and Al, so this is one DC-only
    // scan of all three components with no point transform.
    scans.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 0});
    for (int c = 0; c < 3; ++c) {
        for (int k = 1; k < 64; ++k) {
            scans.push_back({1, {c, 0, 0, 0}, k, k, 0, 10});
            for (int al = 9; al >= 0; --al) {
                // Each refinement lowers the point transform by one bit (Ah = Al + 1), from Al 9
                // down to 0. With the first pass at Al 10, the total is 1 + 3 × 63 × 11 = 2080
                // scans.
                scans.push_back({1, {c, 0, 0, 0}, k, k, al + 1, al});
            }
        }
    }
    return scans;
}

}  // namespace

std::vector<std::uint8_t> EncodeJpegBytes(const JpegPicture& picture, int quality, JpegKind kind) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(picture.width);
    cinfo.image_height = static_cast<JDIMENSION>(picture.height);
    cinfo.input_components = picture.components;
    // Only 1 and 4 components get their own colour space; any other count is declared RGB.
    cinfo.in_color_space = picture.components == 1 ? JCS_GRAYSCALE : picture.components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Built in the function's own scope for every kind, so the array that scan_info points at
    // stays alive until jpeg_finish_compress.
    const std::vector<jpeg_scan_info> script = ManyScansScript();
    if (kind == JpegKind::Progressive) {
        jpeg_simple_progression(&cinfo);
    } else if (kind == JpegKind::ManyScans) {
        cinfo.scan_info = script.data();
        cinfo.num_scans = static_cast<int>(script.size());
    }
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<std::uint8_t> row;
    while (cinfo.next_scanline < cinfo.image_height) {
        const auto stride = static_cast<std::size_t>(picture.width * picture.components);
        // libjpeg takes non-const rows, so each stored row is copied out first. For width 320 and
        // 3 components the stride is 960, and scanline 2 copies bytes 1920 to 2879.
        row.assign(picture.samples.begin() + static_cast<std::ptrdiff_t>(cinfo.next_scanline * stride),
                   picture.samples.begin() + static_cast<std::ptrdiff_t>((cinfo.next_scanline + 1) * stride));
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

std::optional<JpegPicture> DecodeJpegReference(std::span<const std::uint8_t> bytes) {
    jpeg_decompress_struct cinfo{};
    ErrorJump errors{};
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = JumpOnError;
    errors.pub.output_message = SilentMessage;
    JpegPicture picture;
    // setjmp returns 0 on the first pass. A fatal libjpeg error comes back here with 1 through
    // JumpOnError, frees the decoder and yields nothing.
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&cinfo);
        return std::nullopt;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    picture.width = static_cast<int>(cinfo.output_width);
    picture.height = static_cast<int>(cinfo.output_height);
    picture.components = cinfo.output_components;
    const auto stride = static_cast<std::size_t>(picture.width * picture.components);
    picture.samples.resize(stride * static_cast<std::size_t>(picture.height));
    while (cinfo.output_scanline < cinfo.output_height) {
        // Rows are decoded straight into the picture's samples, with scanline n starting n ×
        // stride bytes in.
        JSAMPROW rows[1] = {picture.samples.data() + cinfo.output_scanline * stride};
        jpeg_read_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return picture;
}
