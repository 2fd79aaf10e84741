#pragma once

#include <cstdint>
#include <optional>

#include "platform/MemoryBlock.h"
#include "platform/Types.h"

// A packed device-independent picture: a 40-byte information header (or a
// 12-byte core header as read from old bitmap files), an optional colour table,
// then the pixel rows bottom-up, each padded to a multiple of 4 bytes.
using HDIB = MemoryBlock;

// Size of the information header, the only form the program creates.
inline constexpr int kInfoHeaderSize = 40;
// Size of the old core header, accepted from bitmap files only.
inline constexpr int kCoreHeaderSize = 12;

// What DibDescribe reads from a header.
struct DibFacts {
    bool isInfoHeader = false;             // header size is 40
    CSize size;                            // width, height in pixels
    std::uint32_t colorCount = 0;          // colour-table entries
    std::int64_t colorTableBytes = 0;      // bytes between header and pixel rows
    int planes = 0;                        // planes field
    int bitCount = 0;                      // bits per pixel
    const std::uint8_t* colorTable = nullptr;  // first colour-table entry
};

// The size and depth part of DibFacts.
struct DibSizeDepth {
    CSize size;
    int bitCount = 0;
};

// One colour-table entry.
struct DibRgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

// Bytes of one stored row of `bits` bits, padded to a multiple of 4.
std::int64_t DibRowBytes(std::int64_t bits);

// Start of the pixel rows: header + its size field + colour-table bytes.
std::uint8_t* DibPixels(std::uint8_t* header, std::int64_t colorTableBytes);
const std::uint8_t* DibPixels(const std::uint8_t* header, std::int64_t colorTableBytes);

// Number of colour-table entries; `colorTable` receives the table's address.
std::uint32_t DibColorCount(const std::uint8_t* header, bool isInfoHeader, const std::uint8_t** colorTable);

// Reads every fact of a header (40-byte information form or 12-byte core form).
DibFacts DibDescribe(const std::uint8_t* header);

// The size and bits per pixel of a header.
DibSizeDepth DibSizeAndDepth(const std::uint8_t* header);

// Writes the 40-byte information header of a 24-bit picture; returns `header`.
std::uint8_t* InitDibHeader24(std::uint8_t* header, int width, int height);

// Entry `index` of a colour table (not checked against the entry count).
DibRgb DibColorEntry(const std::uint8_t* colorTable, int index, bool isInfoHeader);

// A copy of the whole block, slack included; null for a null handle or no memory.
HDIB DuplicateDib(const HDIB& dib);

// Bytes of a 24-bit picture block: 40 + height × DibRowBytes(24 × width).
std::uint64_t DibBlockSize24(int width, int height);

// The size of a 24-bit picture with the 40-byte header, no colour table and
// all its rows in the block; nothing for any other picture.
std::optional<CSize> PlainPicture24Size(const HDIB& dib);

// A new zero-filled 24-bit picture with its header written; null for a size
// that is not positive or memory that cannot be had.
HDIB CreateDib24(int width, int height);
