#include "picture/DibSampling.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Source index of destination offset d when `sourceSize` pixels span `destSize`.
int SourceIndex(std::int64_t d, int sourceSize, int destSize) {
    return static_cast<int>(d * sourceSize / destSize);
}

// One displayed pixel from the stored blue, green, red at `p`.
std::uint32_t PixelAt(const std::uint8_t* p) {
    return 0xFF000000u | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}

// The same from a 4-byte load, which reads one byte past the pixel.
std::uint32_t PixelLoadedAt(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v | 0xFF000000u;
}

// Converts `count` pixels that follow one another in a stored row. The last one
// is read byte by byte, so that no load passes the end of the row's pixels.
void ConvertRun(const std::uint8_t* p, std::uint32_t* out, std::size_t count) {
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 1 < count; ++i) {
            out[i] = PixelLoadedAt(p + 3 * i);
        }
    }
    for (; i < count; ++i) {
        out[i] = PixelAt(p + 3 * i);
    }
}

// Converts the pixels of a stored row at the byte offsets `columns`; the first
// `loadable` of them lie at least 4 bytes before the end of the row's pixels.
void GatherRow(const std::uint8_t* row, const std::vector<std::int64_t>& columns, std::size_t loadable,
               std::uint32_t* out) {
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; i < loadable; ++i) {
            out[i] = PixelLoadedAt(row + columns[i]);
        }
    }
    for (; i < columns.size(); ++i) {
        out[i] = PixelAt(row + columns[i]);
    }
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
    // Columns are in ascending order: those from which a 4-byte load stays inside the row come first.
    const std::int64_t rowPixelBytes = 3LL * size.cx;
    const auto loadable = static_cast<std::size_t>(
        std::partition_point(columns.begin(), columns.end(), [&](std::int64_t c) { return c + 4 <= rowPixelBytes; }) -
        columns.begin());
    // 1:1 across: the columns follow one another and convert as one run.
    const bool oneToOneAcross = source.Width() == destination.Width();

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
        if (oneToOneAcross) {
            ConvertRun(row + columns.front(), out, columns.size());
        } else {
            GatherRow(row, columns, loadable, out);
        }
        previousRow = stored;
        previousOut = out;
    }
    return true;
}
