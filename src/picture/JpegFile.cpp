#include "picture/JpegFile.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include <jpeglib.h>

#include "platform/ByteOrder.h"
#include "platform/RegularFile.h"
#include "platform/ReplacingFile.h"
#include "platform/Shell.h"

namespace {

// A progressive file is decoded scan by scan over the whole picture, so a small
// file of very many scans would keep the program busy for a long time; real
// files have a few dozen at most.
constexpr int kMaxScans = 1000;

// libjpeg's standard error manager followed by the point to jump back to and
// the library's text for what went wrong.
struct JpegErrorManager {
    jpeg_error_mgr pub;  // first: the library's pointer to it is a pointer to the whole
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

JpegErrorManager& ManagerOf(j_common_ptr cinfo) {
    return *reinterpret_cast<JpegErrorManager*>(cinfo->err);
}

[[noreturn]] void JumpBack(j_common_ptr cinfo) {
    std::longjmp(ManagerOf(cinfo).jump, 1);
}

// The error exit of both coders: keeps libjpeg's message for the caller, then
// goes back to the point the coder marked, never into the library again.
[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
    (*cinfo->err->format_message)(cinfo, ManagerOf(cinfo).message);
    JumpBack(cinfo);
}

// The decoder's messages: a warning means corrupt or cut-short data, whose
// picture would be partly invented, so it ends the decoding like an error.
void RefuseOnWarning(j_common_ptr cinfo, int level) {
    if (level < 0) {
        JpegErrorExit(cinfo);
    }
}

// The decoder's progress monitor: ends the decoding of a file with too many scans.
void LimitScans(j_common_ptr cinfo) {
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) {
        std::snprintf(ManagerOf(cinfo).message, JMSG_LENGTH_MAX, "more than %d scans", kMaxScans);
        JumpBack(cinfo);
    }
}

// Four-component pixels to red, green, blue in place (the row is read from the
// front, each 4-byte pixel before the 3-byte one written over it). Files marked
// by Adobe store inverted values, as its programs write them.
void CmykToRgb(std::uint8_t* row, int width, bool inverted) {
    for (int x = 0; x < width; ++x) {
        const std::uint8_t* in = row + 4 * static_cast<std::ptrdiff_t>(x);
        const unsigned k = inverted ? in[3] : 255u - in[3];
        std::uint8_t rgb[3];
        for (int c = 0; c < 3; ++c) {
            const unsigned ink = inverted ? in[c] : 255u - in[c];
            rgb[c] = static_cast<std::uint8_t>((ink * k + 127) / 255);
        }
        std::memcpy(row + 3 * static_cast<std::ptrdiff_t>(x), rgb, 3);
    }
}

// Where the compressed bytes come from: an open standard file, or memory.
struct JpegSource {
    std::FILE* file = nullptr;
    std::span<const std::uint8_t> bytes;
};

// The decoding steps of LoadJpegFile and ReadJpegStream; `reason` receives
// libjpeg's text when it refuses the data. Only plain values live in this
// frame: a fatal libjpeg error jumps back to the setjmp below.
int DecodeJpeg(const JpegSource& source, HDIB& dib, CSize& size, std::uint64_t maxBlockBytes, std::string& reason) {
    jpeg_decompress_struct cinfo{};
    JpegErrorManager errors{};
    jpeg_progress_mgr progress{};
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = JpegErrorExit;
    errors.pub.emit_message = RefuseOnWarning;
    progress.progress_monitor = LimitScans;
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&cinfo);
        reason = errors.message;
        return 0;
    }
    jpeg_CreateDecompress(&cinfo, JPEG_LIB_VERSION, sizeof cinfo);
    // libjpeg's own buffers (whole-picture coefficients of progressive files)
    // stay within the same limit as the picture.
    cinfo.mem->max_memory_to_use = static_cast<long>(std::min<std::uint64_t>(maxBlockBytes, LONG_MAX));
    cinfo.progress = &progress;
    if (source.file != nullptr) {
        jpeg_stdio_src(&cinfo, source.file);
    } else {
        jpeg_mem_src(&cinfo, source.bytes.data(), static_cast<unsigned long>(source.bytes.size()));
    }
    jpeg_read_header(&cinfo, TRUE);
    // Every picture becomes 24-bit: libjpeg turns grey into red, green, blue and
    // YCCK into CMYK, which the rows below turn into red, green, blue.
    const bool fourComponents = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = fourComponents ? JCS_CMYK : JCS_RGB;
    const bool inverted = cinfo.saw_Adobe_marker != 0;
    // The output size is known before libjpeg allocates for the picture, so an
    // oversized picture is refused first.
    jpeg_calc_output_dimensions(&cinfo);
    const int width = static_cast<int>(cinfo.output_width);
    const int height = static_cast<int>(cinfo.output_height);
    if (!MakeBitmapColors0(dib, 3, width, height, maxBlockBytes)) {
        ShowMessage("No mem allocated");
        jpeg_destroy_decompress(&cinfo);
        return 0;
    }
    size = {width, height};
    jpeg_start_decompress(&cinfo);
    // A four-component row does not fit in the picture's row: libjpeg's own
    // buffer, released with the decompressor.
    JSAMPARRAY wide = fourComponents ? (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                                  4 * static_cast<JDIMENSION>(width), 1)
                                     : nullptr;

    // libjpeg delivers the top row first, as red, green, blue; the picture
    // stores it last, as blue, green, red.
    std::uint8_t* pixels = DibPixels(dib.Lock(), 0);
    const auto rowBytes = static_cast<std::uint64_t>(DibRowBytes(24LL * width));
    const std::uint64_t used = 3 * static_cast<std::uint64_t>(width);
    while (cinfo.output_scanline < cinfo.output_height) {
        std::uint8_t* row = pixels + static_cast<std::uint64_t>(height - 1 - static_cast<int>(cinfo.output_scanline)) * rowBytes;
        JSAMPROW rows[1] = {wide != nullptr ? wide[0] : row};
        if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) {
            jpeg_destroy_decompress(&cinfo);  // cannot happen with these sources, which never suspend
            reason = "the decoder stopped";
            return 0;
        }
        if (wide != nullptr) {
            CmykToRgb(wide[0], width, inverted);
            std::memcpy(row, wide[0], used);
        }
        SwapRedBlue(row, width);
        std::memset(row + used, 0, rowBytes - used);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return 1;
}

// Encodes the rows at `pixels` (bottom-up, blue-green-red) into `file`. Each row
// is turned to red-green-blue in place for the library and back at once, also
// when a fatal error leaves the library in the middle of it.
bool EncodeJpeg(std::FILE* file, std::uint8_t* pixels, int width, int height, int quality) {
    jpeg_compress_struct cinfo{};
    JpegErrorManager errors{};
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = JpegErrorExit;
    const auto rowBytes = static_cast<std::uint64_t>(DibRowBytes(24LL * width));
    std::uint8_t* volatile swapped = nullptr;  // a row currently in the library's order
    if (setjmp(errors.jump) != 0) {
        if (swapped != nullptr) {
            SwapRedBlue(swapped, width);
        }
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_CreateCompress(&cinfo, JPEG_LIB_VERSION, sizeof cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        std::uint8_t* row = pixels + static_cast<std::uint64_t>(height - 1 - static_cast<int>(cinfo.next_scanline)) * rowBytes;
        SwapRedBlue(row, width);
        swapped = row;
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&cinfo, rows, 1);
        SwapRedBlue(row, width);
        swapped = nullptr;
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

int LoadJpegFile(const std::string& path, HDIB& dib, CSize& size) {
    FilePtr file = OpenRegularFile(path);
    if (!file) {
        ShowMessage("can't open " + path + "\n");
        return 0;
    }
    std::string reason;
    const int result = DecodeJpeg(JpegSource{file.get(), {}}, dib, size, kMaxPictureBlockBytes, reason);
    if (result == 0 && !reason.empty()) {  // an empty reason: the failure has been shown
        ShowFailure("can't read " + path, reason);
    }
    return result;
}

int ReadJpegStream(std::span<const std::uint8_t> bytes, HDIB& dib, CSize& size, std::uint64_t maxBlockBytes) {
    std::string reason;
    return DecodeJpeg(JpegSource{nullptr, bytes}, dib, size, maxBlockBytes, reason);
}

bool MakeBitmapColors0(HDIB& dib, int components, int width, int height, std::uint64_t maxBlockBytes) {
    if (components != 3) {
        ShowMessage("MakeBitmapColors0: Components need to be 3");
        return false;
    }
    if (width <= 0 || height <= 0) {
        return false;
    }
    const std::uint64_t needed = DibBlockSize24(width, height);  // no overflow in 64 bits
    if (needed > maxBlockBytes) {
        return false;
    }
    if (!dib || dib.Size() < needed) {
        HDIB fresh = HDIB::Allocate(needed);
        if (!fresh) {
            return false;
        }
        dib = std::move(fresh);
    }
    InitDibHeader24(dib.Lock(), width, height);
    return true;
}

void SwapRedBlue(std::uint8_t* row, int pixels) {
    for (int i = 0; i < pixels; ++i) {
        std::swap(row[3 * i], row[3 * i + 2]);
    }
}

int SaveJpegFile(const std::string& path, HDIB& dib, int quality) {
    if (!dib) {
        return 0;
    }
    const std::optional<CSize> size = PlainPicture24Size(dib);
    if (!size) {
        ShowMessage(path + " failed to process.");
        return 0;
    }
    ReplacingFile out(path);
    if (!out.Open()) {
        ShowFailure("can't open " + path + "\n", out.Refusal());
        return 0;
    }
    if (!EncodeJpeg(out.Stream(), DibPixels(dib.Lock(), 0), size->cx, size->cy, quality) || !out.Commit()) {
        ShowMessage(path + " failed to process.");
        return 0;
    }
    return 1;
}
