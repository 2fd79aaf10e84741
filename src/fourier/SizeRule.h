#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "platform/Types.h"

// Which picture sizes the transform accepts: W a multiple of 4, H a multiple of
// 2, both 2·3·5-smooth, lcm(W, H) ≤ 4096 (the cosine-table size N).

// Capacity of the candidate list offered to the user.
inline constexpr int kMaxSizeCandidates = 20;

// Accepted sizes found by the last ChooseTransformSize, largest area first.
extern std::array<CSize, kMaxSizeCandidates> g_SizeCandidates;
extern int g_nSizeCandidates;

// Exponents of 2, 3 and 5 in a number, and whether nothing else divides it.
struct Factors235 {
    int twos = 0;
    int threes = 0;
    int fives = 0;
    bool smooth = false;
};

// The user's answer when several sizes are possible.
struct SizeChoice {
    bool accepted = true;  // false: Cancel
    int index = -1;        // into the candidate list; out of range: keep the best
};

// Asks the user to pick one of the candidates (the sizes dialog in the GUI).
using SizeChoiceFunction = std::function<SizeChoice(std::span<const CSize> candidates)>;

// Divides out 2, then 3, then 5, counting each.
Factors235 Factorise235(int n);

// 2^a·3^b·5^c with each exponent the larger of the two numbers'.
std::int64_t CommonTableSize(const Factors235& a, const Factors235& b);

// Inserts (w, h) into g_SizeCandidates, kept sorted by decreasing area.
void AddSizeCandidate(int w, int h);

// The table size N for a picture of nWidth × nHeight and, in `size`, the size to
// which it must be cut; 0 when no size is accepted or the user cancels. When
// there are several candidates and none fits exactly, `choose` is asked; an
// empty function keeps the best candidate.
int ChooseTransformSize(int nWidth, int nHeight, CSize& size, const SizeChoiceFunction& choose = {});
