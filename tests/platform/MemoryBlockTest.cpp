/*
 * Checks MemoryBlock through its public calls. Allocate gives a zero-filled block of the requested
 * size, or a null block when that size cannot be met. A move leaves the source null, and Duplicate
 * returns an independent copy.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/MemoryBlock.h"

TEST(MemoryBlock, AllocatesZeroFilledAndIsMoveOnly) {
    MemoryBlock block = MemoryBlock::Allocate(1000);
    ASSERT_TRUE(block);
    EXPECT_EQ(block.Size(), 1000u);
    for (std::size_t i = 0; i < block.Size(); ++i) {
        ASSERT_EQ(block.Lock()[i], 0) << i;
    }
    block.Lock()[7] = 42;

    MemoryBlock moved = std::move(block);
    EXPECT_TRUE(block.IsNull());  // NOLINT(bugprone-use-after-move): the moved-from state is the point
    EXPECT_EQ(moved.Lock()[7], 42);
    static_assert(!std::is_copy_constructible_v<MemoryBlock>);
}

TEST(MemoryBlock, ImpossibleSizeGivesANullBlock) {
    // No allocation can provide the largest 64-bit size, so Allocate must return a null block
    // instead of throwing or aborting.
    EXPECT_TRUE(MemoryBlock::Allocate(std::numeric_limits<std::uint64_t>::max()).IsNull());
}

TEST(MemoryBlock, DuplicateCopiesTheWholeBlockAndNullStaysNull) {
    MemoryBlock block = MemoryBlock::Allocate(16);
    block.Lock()[15] = 9;
    MemoryBlock copy = block.Duplicate();
    ASSERT_EQ(copy.Size(), 16u);
    EXPECT_EQ(copy.Lock()[15], 9);
    // Different addresses show that the copy has its own bytes and does not share the original's.
    EXPECT_NE(copy.Lock(), block.Lock());
    EXPECT_TRUE(MemoryBlock().Duplicate().IsNull());
}
