#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "model/ReleasableArray.h"

namespace vorn {
namespace {

// Spans that start and end mid-page, on page bounds, past the end and empty:
// only records inside the span may lose their values, and only on pages the
// span covers whole.
TEST(ReleasableArrayTest, ReleaseKeepsEveryRecordOutsideTheSpan) {
    struct Span {
        std::size_t from, to;
    };
    constexpr std::size_t kCount = 40000;  // about 39 pages of 4 KiB
    for (const Span span : {Span{1000, 5000}, Span{1024, 5120}, Span{0, kCount},
                            Span{30000, kCount + 5000}, Span{7, 9}, Span{3000, 3000}}) {
        ReleasableArray<std::uint32_t> array(kCount);
        for (std::size_t i = 0; i < kCount; ++i) array[i] = static_cast<std::uint32_t>(i + 1);
        array.release(span.from, span.to);
        std::size_t lost = 0;
        for (std::size_t i = 0; i < kCount; ++i) {
            const bool inside = i >= span.from && i < span.to;
            if (array[i] != i + 1) {
                ++lost;
                ASSERT_TRUE(inside)
                    << "record " << i << " of span " << span.from << ".." << span.to;
                ASSERT_EQ(array[i], 0u) << "a given-back page reads as zero";
            }
        }
        if (span.from == 0 && span.to == kCount) {
            EXPECT_GT(lost, kCount / 2);
        }
    }
}

TEST(ReleasableArrayTest, MovingHandsTheMemoryOverAndAnEmptyArrayFreesIt) {
    ReleasableArray<double> first(1000);
    for (std::size_t i = 0; i < first.size(); ++i) first[i] = 0.5 * static_cast<double>(i);
    ReleasableArray<double> second = std::move(first);
    EXPECT_EQ(first.size(), 0u);
    EXPECT_EQ(first.data(), nullptr);
    ASSERT_EQ(second.size(), 1000u);
    EXPECT_EQ(second[999], 499.5);
    second = {};
    EXPECT_EQ(second.data(), nullptr);
    EXPECT_EQ(second.size(), 0u);
}

}  // namespace
}  // namespace vorn
