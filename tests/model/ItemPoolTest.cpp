#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/ItemPool.h"

namespace {

using vorn::poolAllocate;
using vorn::poolFree;

// Enough blocks to need several slabs; each gets its own byte pattern, so any
// two blocks that overlap overwrite one another.
TEST(ItemPool, BlocksAreAlignedAndDisjointAcrossSlabs) {
    constexpr std::size_t kSize = 200;
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < 4000; ++i) {
        auto* p = static_cast<unsigned char*>(poolAllocate(kSize));
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % 8, 0u);
        std::memset(p, i & 0xff, kSize);
        blocks.push_back(p);
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        for (std::size_t b = 0; b < kSize; ++b) {
            ASSERT_EQ(blocks[i][b], static_cast<unsigned char>(i & 0xff)) << "block " << i;
        }
    }
    for (unsigned char* p : blocks) {
        poolFree(p, kSize);
    }
}

TEST(ItemPool, LargeBlocksComeFromTheHeap) {
    auto* p = static_cast<unsigned char*>(poolAllocate(4096));
    std::memset(p, 0xab, 4096);
    EXPECT_EQ(p[4095], 0xab);
    poolFree(p, 4096);
    poolFree(nullptr, 64);  // freeing null is a no-op
}

TEST(ItemPool, FreedBlockIsReusedWithinItsSizeClass) {
#ifdef VORN_PLAIN_HEAP
    GTEST_SKIP() << "plain heap: blocks are not pooled";
#else
    void* a = poolAllocate(40);
    poolFree(a, 40);
    void* other = poolAllocate(64);  // another class does not take it
    EXPECT_NE(other, a);
    void* b = poolAllocate(36);  // 33..40 bytes share a class
    EXPECT_EQ(b, a);
    poolFree(b, 36);
    poolFree(other, 64);
#endif
}

}  // namespace

namespace {

// A large run takes the blocks freed earlier first, then one contiguous stretch
// in order; every block is freed on its own. The size class is one no model
// object uses, so only this test touches its free list.
TEST(ItemPool, RunsReuseFreedBlocksThenCarveContiguously) {
    constexpr std::size_t kSize = 496;
    std::vector<void*> small(3);
    vorn::poolAllocateMany(kSize, small.size(), small.data());
    for (void* p : small) poolFree(p, kSize);

    std::vector<void*> blocks(20000);
    vorn::poolAllocateMany(kSize, blocks.size(), blocks.data());
    for (std::size_t i = 0; i < blocks.size(); ++i)
        std::memset(blocks[i], static_cast<int>(i & 0xff), kSize);
    for (std::size_t i = 0; i < blocks.size(); ++i)
        ASSERT_EQ(static_cast<unsigned char*>(blocks[i])[kSize - 1],
                  static_cast<unsigned char>(i & 0xff));
#ifndef VORN_PLAIN_HEAP
    for (void* p : small)
        EXPECT_NE(std::find(blocks.begin(), blocks.begin() + 3, p), blocks.begin() + 3);
    for (std::size_t i = 4; i < blocks.size(); ++i)
        ASSERT_EQ(static_cast<char*>(blocks[i]) - static_cast<char*>(blocks[i - 1]), 496);
#endif
    for (void* p : blocks) poolFree(p, kSize);
}

}  // namespace
