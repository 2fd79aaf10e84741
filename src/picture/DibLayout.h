#pragma once

// Byte offsets of the fields of the two picture header forms.
namespace dib_layout {

// The information header (the first 40 bytes of every longer form too).
inline constexpr int kOffWidth = 4;
inline constexpr int kOffHeight = 8;
inline constexpr int kOffPlanes = 12;
inline constexpr int kOffBitCount = 14;
inline constexpr int kOffCompression = 16;
inline constexpr int kOffImageSize = 20;
inline constexpr int kOffXResolution = 24;
inline constexpr int kOffYResolution = 28;
inline constexpr int kOffColorsUsed = 32;
inline constexpr int kOffColorsImportant = 36;

// The core header.
inline constexpr int kOffCoreWidth = 4;
inline constexpr int kOffCoreHeight = 6;
inline constexpr int kOffCorePlanes = 8;
inline constexpr int kOffCoreBitCount = 10;

// The three colour masks of 32-bit pictures, counted as colour table.
inline constexpr int kMaskBytes32 = 12;

}  // namespace dib_layout
