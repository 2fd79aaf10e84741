/*
 * Finds the largest picture size, not above a given one, that the transform accepts, and gathers
 * the accepted sizes for the user. ChooseTransformSize scans heights and widths downward and
 * factorises each side with Factorise235. CommonTableSize combines two smooth sides into a table
 * size, and each size within the limit goes to AddSizeCandidate, which keeps g_SizeCandidates
 * ordered by decreasing area. The globals are reset on each call and read by the `choose` callback
 * through a span.
 */
#include "fourier/SizeRule.h"

#include <algorithm>

#include "fourier/FourierTransform.h"

std::array<CSize, kMaxSizeCandidates> g_SizeCandidates;
// Number of valid leading entries of g_SizeCandidates.
int g_nSizeCandidates = 0;

namespace {

std::int64_t Area(const CSize& s) {
    return static_cast<std::int64_t>(s.cx) * s.cy;
}

std::int64_t IntPower(std::int64_t base, int exponent) {
    std::int64_t result = 1;
    for (int i = 0; i < exponent; ++i) {
        result *= base;
    }
    return result;
}

}  // namespace

// n ≤ 0 gives zero counts and not smooth. E.g. 360 = 2³·3²·5 gives 3, 2, 1 and smooth, while 14
// leaves 7 and is not smooth.
Factors235 Factorise235(int n) {
    Factors235 f;
    if (n <= 0) {
        return f;
    }
    while (n > 1 && n % 2 == 0) {
        n /= 2;
        ++f.twos;
    }
    while (n > 1 && n % 3 == 0) {
        n /= 3;
        ++f.threes;
    }
    while (n > 1 && n % 5 == 0) {
        n /= 5;
        ++f.fives;
    }
    f.smooth = n == 1;
    return f;
}

// For smooth sides this is their least common multiple: 640 = 2⁷·5 and 480 = 2⁵·3·5 give 2⁷·3·5 =
// 1920.
std::int64_t CommonTableSize(const Factors235& a, const Factors235& b) {
    return IntPower(2, std::max(a.twos, b.twos)) * IntPower(3, std::max(a.threes, b.threes)) *
           IntPower(5, std::max(a.fives, b.fives));
}

void AddSizeCandidate(int w, int h) {
    const CSize candidate{w, h};
    auto* begin = g_SizeCandidates.begin();
    auto* end = begin + g_nSizeCandidates;
    // A size already listed is not added twice.
    if (std::find(begin, end, candidate) != end) {
        return;
    }
    const std::int64_t area = Area(candidate);
    // When the list is full, a size no larger than the smallest listed one is dropped. Otherwise
    // the smallest, last entry gives way.
    if (g_nSizeCandidates == kMaxSizeCandidates) {
        if (area <= Area(g_SizeCandidates[kMaxSizeCandidates - 1])) {
            return;
        }
        --g_nSizeCandidates;  // the smallest makes room
        end = begin + g_nSizeCandidates;
    }
    // After every entry of greater or equal area: equal areas keep their finding order.
    auto* at = std::find_if(begin, end, [area](const CSize& s) { return Area(s) < area; });
    // Shifts the smaller entries one place back; there is room, as the count is now below
    // capacity. E.g. areas 100, 80, 50 and a new 80 give 100, 80, new 80, 50.
    std::move_backward(at, end, end + 1);
    *at = candidate;
    ++g_nSizeCandidates;
}

int ChooseTransformSize(int nWidth, int nHeight, CSize& size, const SizeChoiceFunction& choose) {
    // The width is rounded down to a multiple of 4 and the height to a multiple of 2: 643 × 481
    // becomes 640 × 480.
    const int w4 = (nWidth / 4) * 4;
    const int h2 = (nHeight / 2) * 2;
    const std::int64_t targetArea = static_cast<std::int64_t>(w4) * h2;
    g_nSizeCandidates = 0;
    std::int64_t bestArea = 0;
    // Starts above the limit, so if no size qualifies the call returns 0.
    std::int64_t tableSize = MAX_TABLE_SIZE + 1;
    bool exactFit = false;

    // Any side above the table size gives a common multiple above it too, so the
    // scan starts at the largest side that can qualify; the result is the same.
    const int hStart = std::min(h2, MAX_TABLE_SIZE);
    const int wStart = std::min(w4, MAX_TABLE_SIZE);
    for (int h = hStart; h > 0 && !exactFit; h -= 2) {
        const Factors235 hf = Factorise235(h);
        if (!hf.smooth) {
            continue;
        }
        for (int w = wStart; w > 0; w -= 4) {
            const Factors235 wf = Factorise235(w);
            if (!wf.smooth) {
                continue;
            }
            const std::int64_t n = CommonTableSize(wf, hf);
            if (n <= 0 || n > MAX_TABLE_SIZE) {
                continue;
            }
            AddSizeCandidate(w, h);
            const std::int64_t area = static_cast<std::int64_t>(w) * h;
            // Since w ≤ w4 and h ≤ h2, an equal area means the full rounded size itself, and it
            // ends both loops.
            if (area == targetArea) {
                size = {w, h};
                tableSize = n;
                exactFit = true;
                break;
            }
            // Widths fall within one height, so equal areas come only from different heights. The
            // >= lets the later one, with the lower height, win.
            if (area >= bestArea) {
                size = {w, h};
                tableSize = n;
                bestArea = area;
            }
        }
    }

    // The user is asked only when there is a real choice; an exact fit or a single candidate is
    // taken as it is.
    if (g_nSizeCandidates > 1 && !exactFit && choose) {
        const SizeChoice answer = choose(std::span<const CSize>(g_SizeCandidates.data(), g_nSizeCandidates));
        if (!answer.accepted) {
            // Cancel returns 0, though size may already hold the best candidate.
            return 0;
        }
        if (answer.index >= 0 && answer.index < g_nSizeCandidates) {
            size = g_SizeCandidates[answer.index];
            // The table size of the chosen size is computed afresh.
            tableSize = CommonTableSize(Factorise235(size.cx), Factorise235(size.cy));
        }
    }
    return tableSize <= MAX_TABLE_SIZE ? static_cast<int>(tableSize) : 0;
}
