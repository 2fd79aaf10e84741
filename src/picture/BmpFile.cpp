/*
 * Reads bitmap files of 1, 4, 8, 16, 24 or 32 bits, uncompressed or with bit-field masks, into a
 * 24-bit picture block. It also writes a picture block back out with a file header. ReadLayout
 * checks every header field, table and row against the file's actual length and the block limit
 * before ReadBmpStream converts any row through ConvertRow. On the writing side, DescribeBmpFile
 * builds the 14-byte file header and checks the block's sizes. WriteBmpStream and PackBmpBytes
 * both use it, and LoadBmpFile and SaveBmpFile wrap these steps with file access and messages.
 */
#include "picture/BmpFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "platform/ByteOrder.h"
#include "platform/RegularFile.h"
#include "platform/ReplacingFile.h"
#include "picture/DibLayout.h"
#include "platform/Shell.h"

namespace {

using namespace dib_layout;

// The file header is 'BM', the file size, reserved bytes, and the pixel-row offset at byte 10.
constexpr std::uint64_t kFileHeaderBytes = 14;
// Offsets in the file header (the file-size field is written, never trusted).
constexpr int kOffFileSize = 2;
constexpr int kOffPixelOffset = 10;

// The longest information header read (the 124-byte form).
constexpr std::uint32_t kLongestHeader = 124;
// The red, green and blue masks: inside headers of 52 bytes and more, right
// behind a 40-byte header.
constexpr int kOffMasks = 40;
constexpr std::uint64_t kMaskBytes = 12;

// Compression codes.
constexpr std::uint32_t kUncompressed = 0;
constexpr std::uint32_t kBitFields = 3;

// A bitmap file larger than this cannot hold a picture within the block limit.
constexpr std::uint64_t kMaxFileBytes = 2 * kMaxPictureBlockBytes;

// Only these information-header lengths are read; any other length is refused before any field is
// taken from the header.
bool IsHeaderSizeAccepted(std::uint32_t size) {
    switch (size) {
        case kCoreHeaderSize:
        case kInfoHeaderSize:
        case 52:
        case 56:
        case 108:
        case kLongestHeader:
            return true;
        default:
            return false;
    }
}

// One colour channel of a 16- or 32-bit pixel, given by its mask.
struct Channel {
    int shift = 0;
    std::uint32_t max = 1;  // the mask moved down to bit 0: 2^bits − 1

    // Scales a channel value from 0..max to 0..255, rounding. For a 5-bit channel (max 31), value
    // 16 gives (4080 + 15)/31 = 132. The 64-bit product keeps value·255 from overflowing even when
    // max is 2³² − 1.
    std::uint8_t Scale(std::uint32_t pixel) const {
        const std::uint64_t value = (pixel >> shift) & max;
        return static_cast<std::uint8_t>((value * 255 + max / 2) / max);
    }
};

// The channel of a mask that is one unbroken run of bits; nothing otherwise.
std::optional<Channel> ChannelOf(std::uint32_t mask) {
    if (mask == 0) {
        return std::nullopt;
    }
    // max & (max + 1) is zero only when max has the form 2ⁿ − 1. Mask 0x03E0 gives shift 5 and max
    // 31, which is accepted. Mask 0x0500 gives max 5 (binary 101), and 5 & 6 = 4, so it is
    // refused.
    const int shift = std::countr_zero(mask);
    const std::uint32_t max = mask >> shift;
    if ((max & (max + 1)) != 0) {
        return std::nullopt;
    }
    return Channel{shift, max};
}

// Everything the conversion needs, checked against the file's bytes.
struct BmpLayout {
    int width = 0;
    int height = 0;  // positive
    bool topDown = false;
    int bitCount = 0;
    std::int32_t xResolution = 0;
    std::int32_t yResolution = 0;
    std::uint64_t pixelOffset = 0;     // of the first stored row, from the start of the file
    std::uint64_t sourceRowBytes = 0;  // one stored row in the file
    std::uint64_t targetRowBytes = 0;  // one row of the 24-bit picture
    std::uint64_t blockBytes = 0;      // the 24-bit picture's block
    std::array<DibRgb, 256> palette{};  // 1, 4 and 8 bits
    std::uint32_t paletteEntries = 0;
    std::array<Channel, 3> channels{};  // 16 and 32 bits: blue, green, red
};

// The colour index of pixel x in a row of 1, 4 or 8 bits per pixel.
std::uint32_t IndexAt(const std::uint8_t* row, int x, int bitCount) {
    // At 4 bits the high nibble holds the even pixel. At 1 bit the most significant bit comes
    // first, so pixel 5 is bit 2 of byte 0.
    switch (bitCount) {
        case 8:
            return row[x];
        case 4:
            return (x & 1) != 0 ? row[x / 2] & 0x0Fu : static_cast<std::uint32_t>(row[x / 2] >> 4);
        default:
            return (row[x / 8] >> (7 - x % 8)) & 1u;
    }
}

// row counts stored rows in file order, from the pixel offset.
const std::uint8_t* StoredRow(std::span<const std::uint8_t> file, const BmpLayout& layout, int row) {
    return file.data() + layout.pixelOffset + static_cast<std::uint64_t>(row) * layout.sourceRowBytes;
}

// True when every pixel of a colour-table picture names an entry of its table.
bool IndicesWithinPalette(std::span<const std::uint8_t> file, const BmpLayout& layout) {
    // When the table has all 2^bits entries, every possible index is inside it, so the scan is
    // skipped.
    if (layout.paletteEntries == (1u << layout.bitCount)) {
        return true;
    }
    for (int y = 0; y < layout.height; ++y) {
        const std::uint8_t* row = StoredRow(file, layout, y);
        for (int x = 0; x < layout.width; ++x) {
            if (IndexAt(row, x, layout.bitCount) >= layout.paletteEntries) {
                return false;
            }
        }
    }
    return true;
}

// Checks the file's headers against its bytes and the size limit; nothing when
// the reader refuses the file.
std::optional<BmpLayout> ReadLayout(std::span<const std::uint8_t> file, std::uint64_t maxBlockBytes, std::string& why) {
    const auto refuse = [&why](std::string reason) {
        why = std::move(reason);
        return std::nullopt;
    };
    constexpr const char* kShort = "the file is shorter than its header says";
    const std::uint64_t length = file.size();
    // Needs at least 18 bytes: the file header plus the 4-byte header-length field read next.
    if (length < kFileHeaderBytes + 4 || file[0] != 'B' || file[1] != 'M') {
        return refuse("not a bitmap file");
    }
    // The file-size field is not read: the file's own length decides, and every
    // part below is checked against it.
    const std::uint32_t headerSize = ReadLE32(file.data() + kFileHeaderBytes);
    if (!IsHeaderSizeAccepted(headerSize)) {
        return refuse("header size " + std::to_string(headerSize) + " not supported");
    }
    if (kFileHeaderBytes + headerSize > length) {
        return refuse(kShort);
    }
    // Accepted lengths are at most 124 and were checked against the file, so the copy stays in
    // bounds. Bytes past a shorter header stay zero.
    std::array<std::uint8_t, kLongestHeader> header{};
    std::memcpy(header.data(), file.data() + kFileHeaderBytes, headerSize);
    const std::uint8_t* h = header.data();
    const bool core = headerSize == kCoreHeaderSize;

    std::int64_t width = 0;
    std::int64_t height = 0;
    int planes = 0;
    BmpLayout layout;
    std::uint32_t compression = kUncompressed;
    std::uint32_t imageSize = 0;
    std::uint32_t colorsUsed = 0;
    // The core header has 16-bit width and height and no compression, resolution or colour count,
    // so those keep their defaults.
    if (core) {
        width = ReadLE16(h + kOffCoreWidth);
        height = ReadLE16(h + kOffCoreHeight);
        planes = ReadLE16(h + kOffCorePlanes);
        layout.bitCount = ReadLE16(h + kOffCoreBitCount);
    } else {
        width = ReadLE32Signed(h + kOffWidth);
        height = ReadLE32Signed(h + kOffHeight);
        planes = ReadLE16(h + kOffPlanes);
        layout.bitCount = ReadLE16(h + kOffBitCount);
        compression = ReadLE32(h + kOffCompression);
        imageSize = ReadLE32(h + kOffImageSize);
        layout.xResolution = ReadLE32Signed(h + kOffXResolution);
        layout.yResolution = ReadLE32Signed(h + kOffYResolution);
        colorsUsed = ReadLE32(h + kOffColorsUsed);
    }
    if (planes != 1) {
        return refuse("planes " + std::to_string(planes) + " not supported");
    }
    // A negative height means rows are stored top to bottom. INT32_MIN is refused because its
    // negation does not fit an int.
    if (width <= 0 || height == 0 || height == INT32_MIN) {
        return refuse("size " + std::to_string(width) + " x " + std::to_string(height) + " not supported");
    }
    layout.width = static_cast<int>(width);
    layout.topDown = height < 0;
    layout.height = static_cast<int>(height < 0 ? -height : height);

    const int bits = layout.bitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        return refuse("bit count " + std::to_string(bits) + " not supported");
    }

    // Masks of 16- and 32-bit pictures, red, green, blue as in the file.
    std::uint64_t tableStart = kFileHeaderBytes + headerSize;
    std::array<std::uint32_t, 3> masks{};
    // Headers of 52 bytes and more carry the masks themselves. After a 40-byte header the masks
    // follow it in the file, so the colour-table start moves past them.
    if (compression == kBitFields) {
        if (bits != 16 && bits != 32) {
            return refuse("bit fields at " + std::to_string(bits) + " bits not supported");
        }
        const std::uint8_t* m = h + kOffMasks;
        if (headerSize == kInfoHeaderSize) {
            if (tableStart + kMaskBytes > length) {
                return refuse(kShort);
            }
            m = file.data() + tableStart;
            tableStart += kMaskBytes;
        }
        masks = {ReadLE32(m), ReadLE32(m + 4), ReadLE32(m + 8)};
    } else if (compression != kUncompressed) {
        return refuse("compression " + std::to_string(compression) + " not supported");
    } else if (bits == 16) {
        // Without bit fields, 16 bits means 5-5-5 and 32 bits means 8-8-8.
        masks = {0x7C00, 0x03E0, 0x001F};
    } else if (bits == 32) {
        masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
    }

    layout.pixelOffset = ReadLE32(file.data() + kOffPixelOffset);
    // The pixel offset must lie between the end of the headers (and masks) and the end of the
    // file, so the colour table and rows below are read within the file.
    if (layout.pixelOffset < tableStart || layout.pixelOffset > length) {
        return refuse("pixel-row offset " + std::to_string(layout.pixelOffset) + " outside the file's pixel rows");
    }

    // Sizes in 64 bits, which no int width and height can overflow: the 24-bit
    // block first, against the limit.
    layout.blockBytes = DibBlockSize24(layout.width, layout.height);
    // The 24-bit block is checked against the limit before any row size is derived from the width.
    if (layout.blockBytes > maxBlockBytes) {
        return refuse("a picture of " + std::to_string(width) + " x " + std::to_string(layout.height) +
                      " is too large");
    }
    layout.targetRowBytes = static_cast<std::uint64_t>(DibRowBytes(24 * width));
    layout.sourceRowBytes = static_cast<std::uint64_t>(DibRowBytes(bits * width));
    const std::uint64_t pixelBytes = length - layout.pixelOffset;
    // Dividing instead of multiplying checks that height stored rows fit between the offset and
    // the end. For example, 1000 pixel bytes and height 10 allow rows of up to 100 bytes.
    if (layout.sourceRowBytes > pixelBytes / static_cast<std::uint64_t>(layout.height) || imageSize > pixelBytes) {
        return refuse(kShort);
    }

    // Masks are in file order (red, green, blue) and are stored reversed, so channels[0] is blue,
    // as in the 24-bit rows. A 16-bit mask must fit within 0xFFFF.
    if (bits == 16 || bits == 32) {
        const std::uint64_t limit = bits == 16 ? 0xFFFFu : 0xFFFFFFFFu;
        for (int c = 0; c < 3; ++c) {
            const std::optional<Channel> channel = ChannelOf(masks[c]);
            if (!channel || masks[c] > limit) {
                return refuse("colour masks that are not runs of bits within the pixel");
            }
            layout.channels[2 - c] = *channel;
        }
    } else if (bits <= 8) {
        // A colour count of 0 means the full 2^bits entries.
        const std::uint32_t depthEntries = 1u << bits;
        if (colorsUsed > depthEntries) {
            return refuse(std::to_string(colorsUsed) + " colours for " + std::to_string(bits) + " bits");
        }
        const std::uint32_t entryBytes = core ? 3 : 4;
        // Limits the table to the entries that fit before the pixel offset, at 3 bytes per entry
        // for core headers and 4 otherwise. For example, table start 54 and offset 1078 leave room
        // for 256 four-byte entries.
        const std::uint64_t room = (layout.pixelOffset - tableStart) / entryBytes;
        layout.paletteEntries = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(colorsUsed != 0 ? colorsUsed : depthEntries, room));
        for (std::uint32_t i = 0; i < layout.paletteEntries; ++i) {
            layout.palette[i] = DibColorEntry(file.data() + tableStart, static_cast<int>(i), !core);
        }
        // Checking every index here means ConvertRow reads only table entries loaded from the
        // file.
        if (!IndicesWithinPalette(file, layout)) {
            return refuse("a colour index beyond the colour table");
        }
    }
    return layout;
}

// One stored row to one 24-bit row (blue, green, red), padding cleared.
void ConvertRow(const BmpLayout& layout, const std::uint8_t* source, std::uint8_t* target) {
    const int width = layout.width;
    switch (layout.bitCount) {
        case 24:
            // At 24 bits the stored row has the same length as the target row, so the whole row is
            // copied, file padding included; the memset below clears that padding.
            std::memcpy(target, source, layout.targetRowBytes);  // the same length at 24 bits
            return;
        case 16:
        case 32:
            for (int x = 0; x < width; ++x) {
                const std::uint32_t pixel = layout.bitCount == 16 ? ReadLE16(source + 2 * x) : ReadLE32(source + 4 * x);
                for (int c = 0; c < 3; ++c) {
                    target[3 * x + c] = layout.channels[c].Scale(pixel);
                }
            }
            break;
        default:
            for (int x = 0; x < width; ++x) {
                const DibRgb colour = layout.palette[IndexAt(source, x, layout.bitCount)];
                target[3 * x] = colour.blue;
                target[3 * x + 1] = colour.green;
                target[3 * x + 2] = colour.red;
            }
            break;
    }
    std::memset(target + 3 * static_cast<std::uint64_t>(width), 0,
                layout.targetRowBytes - 3 * static_cast<std::uint64_t>(width));
}

enum class FileRead { Ok, OpenFailed, ReadFailed, Refused };

// The whole content of a regular file, in a block of exactly its length.
FileRead ReadWholeFile(const std::string& path, MemoryBlock& bytes) {
    // Only a regular file is read. Its length is refused when over kMaxFileBytes, and a failed
    // allocation is refused too, so a file too large for the limit is never loaded. A short read
    // counts as a read failure.
    FilePtr file = OpenRegularFile(path);
    struct stat info {};
    if (!file || ::fstat(::fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode)) {
        return FileRead::OpenFailed;
    }
    const auto length = static_cast<std::uint64_t>(info.st_size);
    if (length > kMaxFileBytes) {
        return FileRead::Refused;
    }
    bytes = MemoryBlock::Allocate(length);
    if (!bytes) {
        return FileRead::Refused;
    }
    if (std::fread(bytes.Lock(), 1, bytes.Size(), file.get()) != bytes.Size()) {
        return FileRead::ReadFailed;
    }
    return FileRead::Ok;
}

}  // namespace

// facts is reset first, so a failure leaves it empty. The caller's block is reused when it is
// large enough. Otherwise a new block is allocated, and it replaces dib only after every row has
// been converted.
bool ReadBmpStream(std::span<const std::uint8_t> file, HDIB& dib, DibFacts& facts, std::uint64_t maxBlockBytes,
                   std::string* reason) {
    facts = DibFacts{};
    std::string why;
    const std::optional<BmpLayout> layout = ReadLayout(file, maxBlockBytes, why);
    if (!layout) {
        if (reason != nullptr) {
            *reason = why;
        }
        return false;
    }
    HDIB fresh;
    if (!dib || dib.Size() < layout->blockBytes) {
        fresh = HDIB::Allocate(layout->blockBytes);
        if (!fresh) {
            if (reason != nullptr) {
                *reason = "not enough memory";
            }
            return false;
        }
    }
    std::uint8_t* header = (fresh ? fresh : dib).Lock();
    InitDibHeader24(header, layout->width, layout->height);
    WriteLE32(header + kOffXResolution, static_cast<std::uint32_t>(layout->xResolution));
    WriteLE32(header + kOffYResolution, static_cast<std::uint32_t>(layout->yResolution));
    std::uint8_t* rows = DibPixels(header, 0);
    for (int i = 0; i < layout->height; ++i) {
        // Rows of a top-down file are taken in reverse, so target row i receives stored row height
        // − 1 − i.
        const int stored = layout->topDown ? layout->height - 1 - i : i;
        ConvertRow(*layout, StoredRow(file, *layout, stored), rows + static_cast<std::uint64_t>(i) * layout->targetRowBytes);
    }
    if (fresh) {
        dib = std::move(fresh);
    }
    // facts is described from the header just written, not from the file.
    facts = DibDescribe(dib.Lock());
    return true;
}

namespace {

// The two pieces of a bitmap file made from a picture: the file header and the
// picture's bytes (header, colour table, pixel rows), checked against the block.
struct BmpFileParts {
    std::array<std::uint8_t, kFileHeaderBytes> fileHeader{};
    const std::uint8_t* picture = nullptr;
    std::uint64_t pictureBytes = 0;
};

// Accepts only blocks with a 40-byte information header. For run-length compression (1 or 2) the
// image size is taken from the header; for any other code it is computed from the bit count, width
// and height. The header's image-size field is overwritten in the block, which is why dib is not
// const.
std::optional<BmpFileParts> DescribeBmpFile(HDIB& dib, int colorTableBytes) {
    if (!dib || dib.Size() < static_cast<std::size_t>(kInfoHeaderSize) || colorTableBytes < 0) {
        return std::nullopt;
    }
    std::uint8_t* header = dib.Lock();
    if (ReadLE32(header) != kInfoHeaderSize) {
        return std::nullopt;
    }
    const DibFacts facts = DibDescribe(header);
    const std::uint32_t compression = ReadLE32(header + kOffCompression);
    std::uint64_t imageBytes = 0;
    if (compression == 1 || compression == 2) {
        imageBytes = ReadLE32(header + kOffImageSize);  // run-length forms: as the header says
    } else {
        if (facts.size.cx <= 0 || facts.size.cy <= 0) {
            return std::nullopt;
        }
        imageBytes = static_cast<std::uint64_t>(DibRowBytes(static_cast<std::int64_t>(facts.bitCount) * facts.size.cx)) *
                     static_cast<std::uint64_t>(facts.size.cy);
    }
    const std::uint64_t pictureBytes = kInfoHeaderSize + static_cast<std::uint64_t>(colorTableBytes) + imageBytes;
    // Refuses a total larger than the block, or a file size that does not fit the 32-bit field.
    if (pictureBytes > dib.Size() || kFileHeaderBytes + pictureBytes > UINT32_MAX) {
        return std::nullopt;
    }
    WriteLE32(header + kOffImageSize, static_cast<std::uint32_t>(imageBytes));

    BmpFileParts parts;
    parts.fileHeader[0] = 'B';
    parts.fileHeader[1] = 'M';
    WriteLE32(parts.fileHeader.data() + kOffFileSize, static_cast<std::uint32_t>(kFileHeaderBytes + pictureBytes));
    // The pixel offset follows the two headers and the colour table. For example, 256 four-byte
    // entries give 14 + 40 + 1024 = 1078.
    WriteLE32(parts.fileHeader.data() + kOffPixelOffset,
              static_cast<std::uint32_t>(kFileHeaderBytes + kInfoHeaderSize + static_cast<std::uint64_t>(colorTableBytes)));
    parts.picture = header;
    parts.pictureBytes = pictureBytes;
    return parts;
}

}  // namespace

// Returns false when the block is refused or either write comes up short.
bool WriteBmpStream(std::FILE* file, HDIB& dib, int colorTableBytes) {
    const std::optional<BmpFileParts> parts = DescribeBmpFile(dib, colorTableBytes);
    return parts &&
           std::fwrite(parts->fileHeader.data(), 1, parts->fileHeader.size(), file) == parts->fileHeader.size() &&
           std::fwrite(parts->picture, 1, parts->pictureBytes, file) == parts->pictureBytes;
}

// Returns an empty vector when the block is refused or memory cannot be had; nothing escapes as an
// exception.
std::vector<std::uint8_t> PackBmpBytes(HDIB& dib, int colorTableBytes) noexcept {
    const std::optional<BmpFileParts> parts = DescribeBmpFile(dib, colorTableBytes);
    std::vector<std::uint8_t> bytes;
    if (!parts) {
        return bytes;
    }
    try {
        bytes.resize(parts->fileHeader.size() + parts->pictureBytes);
    } catch (const std::bad_alloc&) {
        return bytes;
    }
    std::copy(parts->fileHeader.begin(), parts->fileHeader.end(), bytes.begin());
    const auto pictureStart = bytes.begin() + static_cast<std::ptrdiff_t>(parts->fileHeader.size());
    std::copy_n(parts->picture, parts->pictureBytes, pictureStart);
    return bytes;
}

// Returns 1 on success, with size set, and 0 otherwise after showing a message. The default reason
// covers a file refused by ReadWholeFile for its size or for lack of memory.
int LoadBmpFile(const std::string& path, HDIB& dib, CSize& size) {
    MemoryBlock bytes;
    std::string reason = "the file is too large";
    switch (ReadWholeFile(path, bytes)) {
        case FileRead::OpenFailed:
            ShowMessage("Failed to open: " + path);
            return 0;
        case FileRead::ReadFailed:
            ShowMessage("Failed to read: " + path);
            return 0;
        case FileRead::Refused:
            break;
        case FileRead::Ok: {
            DibFacts facts;
            if (ReadBmpStream({bytes.Lock(), bytes.Size()}, dib, facts, kMaxPictureBlockBytes, &reason)) {
                size = facts.size;
                return 1;
            }
            break;
        }
    }
    ShowFailure("Failed to read 2: " + path, reason);
    return 0;
}

// Writes through ReplacingFile and calls Commit only after the whole stream has been written; a
// failed write or commit returns 0.
int SaveBmpFile(const std::string& path, HDIB& dib, int colorTableBytes) {
    if (!dib) {
        ShowMessage(path + " no bitmap connected to it.");
        return 0;
    }
    ReplacingFile out(path);
    if (!out.Open()) {
        ShowFailure(path + " failed to open", out.Refusal());
        return 0;
    }
    if (!WriteBmpStream(out.Stream(), dib, colorTableBytes) || !out.Commit()) {
        ShowMessage(path + " failed to process.");
        return 0;
    }
    return 1;
}
