#pragma once

#include <cstddef>
#include <cstdint>

#include "picture/Dib.h"
#include "platform/Types.h"

// Part of a 24-bit picture as it appears when its `source` rectangle is painted
// onto `destination`: the first stored row at the bottom, 1:1 when the sizes
// agree, otherwise whole pixels repeated or dropped, never blended. Only the
// pixels of `area` (destination coordinates, clipped to `destination`) are
// computed, so a repaint costs what is exposed whatever the magnification.
//
// Writes area's pixels as 0xFFRRGGBB, row by row, `outStride` pixels apart,
// starting at `out` for area's top left. Returns false, writing nothing, for a
// missing picture, another depth, a block too short for its header, a source
// outside the picture or empty rectangles.
bool SampleDibArea(const HDIB& dib, const CRect& destination, const CRect& source, const CRect& area,
                   std::uint32_t* out, std::size_t outStride);

// `area` clipped to `destination`; empty (Width or Height 0) when they do not meet.
CRect ClipRect(const CRect& area, const CRect& destination);
