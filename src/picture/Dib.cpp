/*
 * Reads and builds the headers of packed pictures. DibDescribe gathers size, depth, planes and
 * colour-table extent from either header form. DibPixels finds the pixel rows from the header's
 * own size field plus the colour-table bytes DibDescribe reports. The 24-bit helpers size, create
 * and check blocks that use the 40-byte header. The header readers do not check the block's
 * length, so the caller must hold a whole header first, as PlainPicture24Size does.
 */
#include "picture/Dib.h"

#include "picture/DibLayout.h"
#include "platform/ByteOrder.h"

using namespace dib_layout;

std::int64_t DibRowBytes(std::int64_t bits) {
    // Rounds up to whole 32-bit words: 24 × 5 = 120 bits gives (120 + 31) / 32 = 4 words, 16
    // bytes.
    return ((bits + 31) / 32) * 4;
}

std::uint8_t* DibPixels(std::uint8_t* header, std::int64_t colorTableBytes) {
    // Steps over the header by its size field rather than by 40, so a 12-byte core header is
    // passed correctly too.
    return header + ReadLE32(header) + colorTableBytes;
}

const std::uint8_t* DibPixels(const std::uint8_t* header, std::int64_t colorTableBytes) {
    return header + ReadLE32(header) + colorTableBytes;
}

std::uint32_t DibColorCount(const std::uint8_t* header, bool isInfoHeader, const std::uint8_t** colorTable) {
    if (colorTable != nullptr) {
        *colorTable = header + (isInfoHeader ? kInfoHeaderSize : kCoreHeaderSize);
    }
    // A non-zero colours-used field wins over the depth's full table; core headers have no such
    // field.
    if (isInfoHeader) {
        std::uint32_t used = ReadLE32(header + kOffColorsUsed);
        if (used != 0) {
            return used;
        }
    }
    // Otherwise 1, 4 and 8 bits get a full table, and any other depth gets none.
    int bitCount = isInfoHeader ? ReadLE16(header + kOffBitCount) : ReadLE16(header + kOffCoreBitCount);
    switch (bitCount) {
        case 1: return 2;
        case 4: return 16;
        case 8: return 256;
        default: return 0;
    }
}

DibFacts DibDescribe(const std::uint8_t* header) {
    DibFacts facts;
    // Any size other than 40 is read as the core form.
    facts.isInfoHeader = ReadLE32(header) == kInfoHeaderSize;
    if (facts.isInfoHeader) {
        facts.size = {ReadLE32Signed(header + kOffWidth), ReadLE32Signed(header + kOffHeight)};
        facts.planes = ReadLE16(header + kOffPlanes);
        facts.bitCount = ReadLE16(header + kOffBitCount);
    } else {
        facts.size = {ReadLE16(header + kOffCoreWidth), ReadLE16(header + kOffCoreHeight)};
        facts.planes = ReadLE16(header + kOffCorePlanes);
        facts.bitCount = ReadLE16(header + kOffCoreBitCount);
    }
    facts.colorCount = DibColorCount(header, facts.isInfoHeader, &facts.colorTable);
    // Information entries take 4 bytes and core entries 3, so 256 colours make 1024 or 768 bytes.
    facts.colorTableBytes = static_cast<std::int64_t>(facts.colorCount) * (facts.isInfoHeader ? 4 : 3);
    // The 12 mask bytes count as colour table, so DibPixels steps over them.
    if (facts.bitCount == 32) {
        facts.colorTableBytes += kMaskBytes32;
    }
    return facts;
}

DibSizeDepth DibSizeAndDepth(const std::uint8_t* header) {
    DibFacts facts = DibDescribe(header);
    return {facts.size, facts.bitCount};
}

std::uint8_t* InitDibHeader24(std::uint8_t* header, int width, int height) {
    WriteLE32(header, kInfoHeaderSize);
    WriteLE32(header + kOffWidth, static_cast<std::uint32_t>(width));
    WriteLE32(header + kOffHeight, static_cast<std::uint32_t>(height));
    WriteLE16(header + kOffPlanes, 1);
    WriteLE16(header + kOffBitCount, 24);
    WriteLE32(header + kOffCompression, 0);
    // Height × padded row: a 5 × 2 picture gives 2 × 16 = 32.
    WriteLE32(header + kOffImageSize, static_cast<std::uint32_t>(static_cast<std::int64_t>(height) * DibRowBytes(24LL * width)));
    WriteLE32(header + kOffXResolution, 0);
    WriteLE32(header + kOffYResolution, 0);
    WriteLE32(header + kOffColorsUsed, 0);
    WriteLE32(header + kOffColorsImportant, 0);
    return header;
}

DibRgb DibColorEntry(const std::uint8_t* colorTable, int index, bool isInfoHeader) {
    const std::uint8_t* entry = colorTable + static_cast<std::int64_t>(index) * (isInfoHeader ? 4 : 3);
    // Entries are stored blue, green, red, so the bytes are read in reverse.
    return {entry[2], entry[1], entry[0]};
}

HDIB DuplicateDib(const HDIB& dib) {
    return dib.Duplicate();
}

std::uint64_t DibBlockSize24(int width, int height) {
    // Computed in 64 bits so large sizes cannot wrap; a 5 × 2 picture needs 40 + 32 = 72 bytes.
    return kInfoHeaderSize + static_cast<std::uint64_t>(height) * static_cast<std::uint64_t>(DibRowBytes(24LL * width));
}

HDIB CreateDib24(int width, int height) {
    if (width <= 0 || height <= 0) {
        return {};
    }
    HDIB dib = HDIB::Allocate(DibBlockSize24(width, height));
    if (dib) {
        InitDibHeader24(dib.Lock(), width, height);
    }
    return dib;
}

std::optional<CSize> PlainPicture24Size(const HDIB& dib) {
    // The 40-byte header must be in the block before DibDescribe reads it.
    if (dib.Size() < static_cast<std::size_t>(kInfoHeaderSize) || ReadLE32(dib.Lock()) != kInfoHeaderSize) {
        return std::nullopt;
    }
    const DibFacts facts = DibDescribe(dib.Lock());
    // The last test makes sure every row the header claims lies inside the block.
    if (facts.bitCount != 24 || facts.colorTableBytes != 0 || facts.size.cx <= 0 || facts.size.cy <= 0 ||
        DibBlockSize24(facts.size.cx, facts.size.cy) > dib.Size()) {
        return std::nullopt;
    }
    return facts.size;
}
