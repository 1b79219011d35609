/*
 * Checks the insertion-ordered map in two ways: a walk through its calls with known entries, and a
 * long random run against a plain vector of pairs that plays the same operations. Order is read
 * back by iterating, so a result counts as right when both the values and the sequence match. In
 * the random run the vector is the truth, and a difference stops the test at the step that caused
 * it.
 */
#include "platform/core/OrderedMap.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using Platform::Core::OrderedMap;

std::vector<std::string> Keys(const OrderedMap<std::string, int>& map) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : map) {
        keys.push_back(key);
    }
    return keys;
}

TEST(OrderedMap, KeepsInsertionOrderThroughUpdatesAndErases) {
    // The second "zeta" is dropped whole: neither its value 99 nor its later position has an
    // effect.
    OrderedMap<std::string, int> map{{"zeta", 1}, {"alpha", 2}, {"zeta", 99}, {"mid", 3}};
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ(map.at("zeta"), 1) << "the first of duplicate initialisers wins";

    // The second half of the result tells whether an entry was added. "zeta" exists, so its value
    // becomes 10 and it keeps the first place.
    EXPECT_FALSE(map.insert_or_assign("zeta", 10).second);
    EXPECT_TRUE(map.insert_or_assign("beta", 4).second);
    // Unlike insert_or_assign, try_emplace and insert leave an existing value alone, so "alpha"
    // stays 2 and 50 is thrown away.
    EXPECT_FALSE(map.try_emplace("alpha", 50).second);
    EXPECT_FALSE(map.insert({"mid", 60}).second);
    // A missing key is created with a zero int before the addition, hence 0 + 5 = 5 at the end of
    // the order.
    map["gamma"] += 5;
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"zeta", "alpha", "mid", "beta", "gamma"}));
    EXPECT_EQ(map.at("zeta"), 10);
    EXPECT_EQ(map.at("alpha"), 2);
    EXPECT_EQ(map.at("gamma"), 5);

    EXPECT_EQ(map.erase("alpha"), 1u);
    EXPECT_EQ(map.erase("alpha"), 0u);
    // Erasing by iterator gives back the entry that followed the erased one, so a loop can erase
    // as it goes.
    const auto next = map.erase(map.find("mid"));
    EXPECT_EQ(next->first, "beta");
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"zeta", "beta", "gamma"}));
    EXPECT_FALSE(map.contains("mid"));
    EXPECT_EQ(map.count("beta"), 1u);
    EXPECT_EQ(map.find("nope"), map.end());
    EXPECT_THROW((void)map.at("nope"), std::out_of_range);

    const OrderedMap<std::string, int> sameEntriesOtherOrder{{"beta", 4}, {"zeta", 10}, {"gamma", 5}};
    EXPECT_NE(map, sameEntriesOtherOrder) << "equality is order-sensitive";
    EXPECT_EQ(map, (OrderedMap<std::string, int>{{"zeta", 10}, {"beta", 4}, {"gamma", 5}}));
}

TEST(OrderedMap, BehavesLikeAMapAcrossTheIndexThreshold) {
    // Random operations against a reference model; sizes go well past the point where the hash index kicks in
    // and back below it.
    std::mt19937 random(12345);
    // The generator's seed is fixed, so a failing step comes up again at the same number.
    OrderedMap<int, int> map;
    std::vector<std::pair<int, int>> model;
    for (int step = 0; step < 20'000; ++step) {
        // With 64 keys and twice as many writes as erases, about two thirds of the keys, some 43,
        // are present once the run settles.
        const int key = static_cast<int>(random() % 64);
        // The lookup comes before the switch because the model has to be judged as it was before
        // this step's change.
        const auto found =
            std::find_if(model.begin(), model.end(), [&](const auto& entry) { return entry.first == key; });
        switch (random() % 4) {
        case 0:
        case 1:
            map.insert_or_assign(key, step);
            if (found == model.end()) {
                model.emplace_back(key, step);
            } else {
                found->second = step;
            }
            break;
        case 2:
            ASSERT_EQ(map.erase(key), found == model.end() ? 0u : 1u);
            if (found != model.end()) {
                model.erase(found);
            }
            break;
        default:
            ASSERT_EQ(map.contains(key), found != model.end());
            if (found != model.end()) {
                ASSERT_EQ(map.at(key), found->second);
            }
        }
        ASSERT_EQ(map.size(), model.size());
    }
    // The four-iterator form also fails on different lengths, and it compares order: a key erased
    // and written again has to sit at the end in both.
    ASSERT_TRUE(std::equal(map.begin(), map.end(), model.begin(), model.end()));
    for (const auto& [key, value] : model) {
        ASSERT_EQ(map.find(key)->second, value);
    }
    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_FALSE(map.contains(model.empty() ? 0 : model.front().first));
}

} // namespace
