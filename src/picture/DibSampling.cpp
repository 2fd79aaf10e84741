#include "picture/DibSampling.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Source index of destination offset d when `sourceSize` pixels span `destSize`.
int SourceIndex(std::int64_t d, int sourceSize, int destSize) {
    return static_cast<int>(d * sourceSize / destSize);
}

}  // namespace

CRect ClipRect(const CRect& area, const CRect& destination) {
    CRect r{std::max(area.left, destination.left), std::max(area.top, destination.top),
            std::min(area.right, destination.right), std::min(area.bottom, destination.bottom)};
    if (r.right <= r.left || r.bottom <= r.top) {
        return {};
    }
    return r;
}

bool SampleDibArea(const HDIB& dib, const CRect& destination, const CRect& source, const CRect& area,
                   std::uint32_t* out, std::size_t outStride) {
    if (dib.IsNull() || dib.Size() < static_cast<std::size_t>(kInfoHeaderSize) || out == nullptr) {
        return false;
    }
    const DibFacts facts = DibDescribe(dib.Lock());
    const CSize size = facts.size;
    if (!facts.isInfoHeader || facts.bitCount != 24 || size.cx <= 0 || size.cy <= 0) {
        return false;
    }
    const std::int64_t rowBytes = DibRowBytes(24LL * size.cx);
    const std::uint64_t needed = kInfoHeaderSize + static_cast<std::uint64_t>(facts.colorTableBytes) +
                                 static_cast<std::uint64_t>(rowBytes) * static_cast<std::uint64_t>(size.cy);
    const CRect clipped = ClipRect(area, destination);
    if (needed > dib.Size() || source.left < 0 || source.top < 0 || source.right > size.cx ||
        source.bottom > size.cy || source.Width() <= 0 || source.Height() <= 0 || destination.Width() <= 0 ||
        destination.Height() <= 0 || clipped.Width() <= 0 || outStride < static_cast<std::size_t>(clipped.Width())) {
        return false;
    }
    const std::uint8_t* pixels = DibPixels(dib.Lock(), facts.colorTableBytes);
    out += static_cast<std::size_t>(clipped.top - area.top) * outStride + (clipped.left - area.left);

    // Byte offset in a stored row of each column of the clipped area.
    std::vector<std::int64_t> columns;
    try {
        columns.resize(static_cast<std::size_t>(clipped.Width()));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int x = clipped.left; x < clipped.right; ++x) {
        columns[x - clipped.left] =
            3LL * (source.left + SourceIndex(x - destination.left, source.Width(), destination.Width()));
    }
    int previousRow = -1;
    std::uint32_t* previousOut = nullptr;
    for (int y = clipped.top; y < clipped.bottom; ++y, out += outStride) {
        // Counted from the top as displayed; the first stored row is the bottom one.
        const int fromTop = source.top + SourceIndex(y - destination.top, source.Height(), destination.Height());
        const int stored = size.cy - 1 - fromTop;
        if (stored == previousRow) {  // a repeated row: copy the one just made
            std::memcpy(out, previousOut, columns.size() * sizeof(std::uint32_t));
            continue;
        }
        const std::uint8_t* row = pixels + static_cast<std::int64_t>(stored) * rowBytes;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const std::uint8_t* p = row + columns[i];
            out[i] = 0xFF000000u | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
        }
        previousRow = stored;
        previousOut = out;
    }
    return true;
}
