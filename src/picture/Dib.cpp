#include "picture/Dib.h"

#include "platform/ByteOrder.h"

namespace {

// Offsets of the information header's fields.
constexpr int kOffWidth = 4;
constexpr int kOffHeight = 8;
constexpr int kOffPlanes = 12;
constexpr int kOffBitCount = 14;
constexpr int kOffCompression = 16;
constexpr int kOffImageSize = 20;
constexpr int kOffXResolution = 24;
constexpr int kOffYResolution = 28;
constexpr int kOffColorsUsed = 32;
constexpr int kOffColorsImportant = 36;

// The 32-bit pictures' three colour masks count as colour table.
constexpr int kMaskBytes32 = 12;

}  // namespace

std::int64_t DibRowBytes(std::int64_t bits) {
    return ((bits + 31) / 32) * 4;
}

std::uint8_t* DibPixels(std::uint8_t* header, std::int64_t colorTableBytes) {
    return header + ReadLE32(header) + colorTableBytes;
}

const std::uint8_t* DibPixels(const std::uint8_t* header, std::int64_t colorTableBytes) {
    return header + ReadLE32(header) + colorTableBytes;
}

std::uint32_t DibColorCount(const std::uint8_t* header, bool isInfoHeader, const std::uint8_t** colorTable) {
    if (colorTable != nullptr) {
        *colorTable = header + (isInfoHeader ? kInfoHeaderSize : kCoreHeaderSize);
    }
    if (isInfoHeader) {
        std::uint32_t used = ReadLE32(header + kOffColorsUsed);
        if (used != 0) {
            return used;
        }
    }
    int bitCount = isInfoHeader ? ReadLE16(header + kOffBitCount) : ReadLE16(header + 10);
    switch (bitCount) {
        case 1: return 2;
        case 4: return 16;
        case 8: return 256;
        default: return 0;
    }
}

DibFacts DibDescribe(const std::uint8_t* header) {
    DibFacts facts;
    facts.isInfoHeader = ReadLE32(header) == kInfoHeaderSize;
    if (facts.isInfoHeader) {
        facts.size = {ReadLE32Signed(header + kOffWidth), ReadLE32Signed(header + kOffHeight)};
        facts.planes = ReadLE16(header + kOffPlanes);
        facts.bitCount = ReadLE16(header + kOffBitCount);
    } else {
        facts.size = {ReadLE16(header + 4), ReadLE16(header + 6)};
        facts.planes = ReadLE16(header + 8);
        facts.bitCount = ReadLE16(header + 10);
    }
    facts.colorCount = DibColorCount(header, facts.isInfoHeader, &facts.colorTable);
    facts.colorTableBytes = static_cast<std::int64_t>(facts.colorCount) * (facts.isInfoHeader ? 4 : 3);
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
    WriteLE32(header + kOffImageSize, static_cast<std::uint32_t>(static_cast<std::int64_t>(height) * DibRowBytes(24LL * width)));
    WriteLE32(header + kOffXResolution, 0);
    WriteLE32(header + kOffYResolution, 0);
    WriteLE32(header + kOffColorsUsed, 0);
    WriteLE32(header + kOffColorsImportant, 0);
    return header;
}

DibRgb DibColorEntry(const std::uint8_t* colorTable, int index, bool isInfoHeader) {
    const std::uint8_t* entry = colorTable + static_cast<std::int64_t>(index) * (isInfoHeader ? 4 : 3);
    return {entry[2], entry[1], entry[0]};
}

HDIB DuplicateDib(const HDIB& dib) {
    return dib.Duplicate();
}

std::uint64_t DibBlockSize24(int width, int height) {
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
