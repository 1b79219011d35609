/*
 * Compares collections as multisets and tests a random shuffle that returns a new sequence. The
 * shuffle test uses Equal to prove that no element is lost or doubled, so a fault in Equal would
 * weaken that test too.
 */
#include "framework/common/extensions/EnumerableExtensions.h"

#include <gtest/gtest.h>
#include <list>
#include <numeric>
#include <set>
#include <string>
#include <vector>

using Quillmoor::Fablegrove::Common::EnumerableExtensions;

TEST(EnumerableExtensionsTest, EqualIgnoresOrderButCountsDuplicates) {
    struct Case {
        std::vector<int> first;
        std::vector<int> second;
        bool equal;
    };
    // {1, 2, 2} and {1, 1, 2} have the same length and the same distinct values, so neither a size
    // check nor a set comparison can tell them apart; the number of times each value occurs must
    // match.
    for (const auto& c : {Case{{1, 2, 2}, {2, 1, 2}, true}, Case{{1, 2, 2}, {1, 1, 2}, false}, Case{{}, {}, true},
                          Case{{1}, {1, 1}, false}, Case{{1, 1}, {1}, false}, Case{{3, 1, 2}, {1, 2, 3}, true},
                          Case{{1, 2}, {1, 3}, false}, Case{{}, {0}, false}}) {
        EXPECT_EQ(EnumerableExtensions::Equal(c.first, c.second), c.equal)
            << ::testing::PrintToString(c.first) << " vs " << ::testing::PrintToString(c.second);
    }
}

TEST(EnumerableExtensionsTest, EqualTakesDifferentContainersAndLeavesThemAlone) {
    const std::list<std::string> first{"b", "a", "b"};
    const std::vector<std::string> second{"b", "b", "a"};
    EXPECT_TRUE(EnumerableExtensions::Equal(first, second));
    // The ends still hold their original elements, so the comparison did not reorder its inputs.
    EXPECT_EQ(first.front(), "b");
    EXPECT_EQ(second.back(), "a");
}

TEST(EnumerableExtensionsTest, ShuffleIsAFreshPermutationEveryTime) {
    std::vector<int> source(10);
    std::iota(source.begin(), source.end(), 0);
    std::set<std::vector<int>> orders;
    std::set<int> firsts;
    for (int i = 0; i < 500; ++i) {
        const auto shuffled = EnumerableExtensions::Shuffle(source);
        ASSERT_TRUE(EnumerableExtensions::Equal(shuffled, source));
        orders.insert(shuffled);
        firsts.insert(shuffled.front());
    }
    // 10! orders: repeats are possible but 500 draws must not collapse onto a few.
    EXPECT_GT(orders.size(), 450u);
    // Each value should come first about 50 times in 500 draws. The chance of one being absent is
    // 0.9^500, around 1e-23, so a miss points to a biased shuffle and not to bad luck.
    EXPECT_EQ(firsts.size(), 10u);
    EXPECT_EQ(source.front(), 0);
    EXPECT_TRUE(EnumerableExtensions::Shuffle(std::vector<int>{}).empty());
}
