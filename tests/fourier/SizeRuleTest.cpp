/*
 * Tests how a transform size is chosen for a picture. It factorises the sides into 2, 3 and 5 and
 * finds the common table size. ChooseTransformSize asks through a callback when it must shrink the
 * picture, and fills the global list g_SizeCandidates / g_nSizeCandidates. The tests read that
 * list only after a call has filled it, so calls and reads must stay in that order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fourier/SizeRule.h"

namespace {

// tableSize is the value ChooseTransformSize must return, where 0 means no size is accepted;
// chosen is checked only when it is not 0.
struct SizeCase {
    int width, height;
    int tableSize;
    CSize chosen;
    bool asksUser;
};

// Copies the first g_nSizeCandidates entries, the part of the global list that the last call
// filled.
std::vector<CSize> Candidates() {
    return {g_SizeCandidates.begin(), g_SizeCandidates.begin() + g_nSizeCandidates};
}

}  // namespace

TEST(SizeRule, FactorisationAndCommonTableSize) {
    const Factors235 f = Factorise235(1920);  // 2^7 · 3 · 5
    EXPECT_TRUE(f.smooth);
    EXPECT_EQ(f.twos, 7);
    EXPECT_EQ(f.threes, 1);
    EXPECT_EQ(f.fives, 1);
    // 74 = 2 · 37 has a factor other than 2, 3 and 5, and 0 has no factorisation, so neither is
    // smooth.
    EXPECT_FALSE(Factorise235(74).smooth);
    EXPECT_FALSE(Factorise235(0).smooth);
    // 640 = 2^7 · 5 and 480 = 2^5 · 3 · 5 share the table 2^7 · 3 · 5 = 1920; 1280 = 2^8 · 5 and
    // 1024 = 2^10 give 2^10 · 5 = 5120.
    EXPECT_EQ(CommonTableSize(Factorise235(640), Factorise235(480)), 1920);
    EXPECT_EQ(CommonTableSize(Factorise235(1280), Factorise235(1024)), 5120);
}

TEST(SizeRule, ChoosesTheLargestAcceptedSize) {
    // For 100 x 75, the case chooses 100 x 72, and 100 = 2^2 · 5^2 with 72 = 2^3 · 3^2 give 2^3 ·
    // 3^2 · 5^2 = 1800. Sides of 2 or 1 give no size, and 30000 x 20000 is capped at 4096 x 4096.
    const SizeCase cases[] = {
        {640, 480, 1920, {640, 480}, false},   {512, 512, 512, {512, 512}, false},
        {641, 481, 1920, {640, 480}, false},   {1280, 1024, 3840, {1280, 960}, true},
        {1920, 1080, 1920, {1920, 960}, true}, {100, 75, 1800, {100, 72}, true},
        {4096, 4096, 4096, {4096, 4096}, false}, {4, 2, 4, {4, 2}, false},
        {2, 2, 0, {}, false},                  {3, 1, 0, {}, false},
        {8, 1, 0, {}, false},                  {30000, 20000, 4096, {4096, 4096}, true},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        bool asked = false;
        CSize size{-1, -1};
        // The callback answers OK with no line selected, which keeps the best candidate, so each
        // case's chosen size is the first in the list.
        const int n = ChooseTransformSize(c.width, c.height, size, [&](std::span<const CSize>) {
            asked = true;
            return SizeChoice{true, -1};
        });
        EXPECT_EQ(n, c.tableSize);
        if (n != 0) {
            EXPECT_EQ(size, c.chosen);
        }
        EXPECT_EQ(asked, c.asksUser);
    }
}

TEST(SizeRule, CandidateListsAreSortedByArea) {
    CSize size;
    // Only the candidate list this call leaves behind is checked, so the callback is left empty.
    ChooseTransformSize(1280, 1024, size, {});
    const std::vector<CSize> first5 = {{1280, 960}, {1200, 900}, {1024, 1024}, {1000, 1000}, {1152, 864}};
    auto list = Candidates();
    ASSERT_EQ(list.size(), 20u);
    EXPECT_EQ(std::vector<CSize>(list.begin(), list.begin() + 5), first5);

    ChooseTransformSize(1920, 1080, size, {});
    list = Candidates();
    // 1920 x 960 covers 1843200 pixels and 1620 x 1080 covers 1749600, so the larger area comes
    // first.
    EXPECT_EQ(list[0], (CSize{1920, 960}));
    EXPECT_EQ(list[1], (CSize{1620, 1080}));
    for (std::size_t i = 1; i < list.size(); ++i) {
        EXPECT_GE(static_cast<long long>(list[i - 1].cx) * list[i - 1].cy,
                  static_cast<long long>(list[i].cx) * list[i].cy);
    }
}

TEST(SizeRule, TheUsersAnswerDecides) {
    struct Answer {
        SizeChoice choice;
        int tableSize;
        CSize size;
    };
    // Index 2 picks the third line, 1024 x 1024, whose own table is 1024. Index −1 and an index
    // past the 20 lines both fall back to the first candidate, and Cancel returns 0.
    const Answer answers[] = {
        {{true, 2}, 1024, {1024, 1024}},  // OK on the third line
        {{true, -1}, 3840, {1280, 960}},  // OK without a selection keeps the best
        {{true, 99}, 3840, {1280, 960}},  // an index outside the list too
        {{false, 0}, 0, {}},              // Cancel
    };
    for (const Answer& a : answers) {
        CSize size;
        const int n = ChooseTransformSize(1280, 1024, size, [&](std::span<const CSize> list) {
            EXPECT_EQ(list.size(), 20u);
            return a.choice;
        });
        EXPECT_EQ(n, a.tableSize);
        if (n != 0) {
            EXPECT_EQ(size, a.size);
        }
    }
}

TEST(SizeRule, AddSizeCandidateKeepsOrderAndCapacity) {
    // Resetting the count empties the shared list so that the direct additions below start from
    // nothing.
    g_nSizeCandidates = 0;
    AddSizeCandidate(4, 4);
    // 8 x 2 has the same area as 4 x 4, 16, and goes after the entry already there.
    AddSizeCandidate(8, 2);   // equal area: after the first
    AddSizeCandidate(8, 8);   // larger: first
    AddSizeCandidate(4, 4);   // already there
    EXPECT_EQ(Candidates(), (std::vector<CSize>{{8, 8}, {4, 4}, {8, 2}}));

    // The widths run 100, 104, …, 216 at height 10; only the 20 largest stay, from 216 down to 140
    // = 216 − 19 · 4.
    for (int i = 0; i < 30; ++i) {
        AddSizeCandidate(100 + 4 * i, 10);
    }
    const auto list = Candidates();
    ASSERT_EQ(list.size(), 20u);
    EXPECT_EQ(list.front(), (CSize{216, 10}));
    EXPECT_EQ(list.back(), (CSize{140, 10}));
    // An area of 8 is below the smallest kept area, 1400, so a full list drops it.
    AddSizeCandidate(4, 2);  // too small for a full list
    EXPECT_EQ(Candidates().back(), (CSize{140, 10}));
}
