/*
 * Checks weighted random picking with a scripted range function in place of real randomness, so
 * each draw has a known outcome. The picker adds up the weights, asks the range function for one
 * number from 0 up to the total, then walks the records to find the owner of that number. Lists
 * also log a console line, while other sequences pick silently. The same walk is tried on values,
 * shared pointers, raw interface pointers and a lazy view.
 */
#include "framework/common/extensions/IWeighted.h"
#include "framework/common/extensions/WeightedExtensions.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <limits>
#include <list>
#include <memory>
#include <ranges>
#include <span>
#include <stdexcept>
#include <vector>

namespace {

using Platform::Core::ConsoleLevel;
using Platform::Testing::LogCapture;
using Quillmoor::Fablegrove::Common::IWeighted;
using Quillmoor::Fablegrove::Common::WeightedExtensions;

constexpr int32_t Max = std::numeric_limits<int32_t>::max();

// Implements the interface, for the tests that pick from pointers.
struct Drop final : IWeighted {
    explicit Drop(int32_t w) : w(w) {}
    int32_t Weight() const override { return w; }
    int32_t w;
};

// Has a matching Weight() but doesn't derive from IWeighted, so the picker must accept value
// records by their shape alone.
struct Plain {
    int32_t weight;
    int32_t Weight() const { return weight; }
};

std::vector<Plain> Plains(const std::vector<int32_t>& weights) {
    std::vector<Plain> list;
    for (auto w : weights) {
        list.push_back({w});
    }
    return list;
}

// Returns a fixed r and remembers how it was asked.
struct FakeRange {
    // Fn() captures this object by address, so it must outlive the function it returns. The -1
    // bounds stay in place until the first call, which overwrites them.
    int32_t r = 0;
    int calls = 0;
    int32_t min = -1;
    int32_t max = -1;
    auto Fn() {
        return [this](int32_t lo, int32_t hi) {
            ++calls;
            min = lo;
            max = hi;
            return r;
        };
    }
};

// The walk keeps a running sum of positive weights and stops at the first record where it reaches
// r. For {3, 0, 2} and r = 4 the sum is 3, the zero is skipped, and 5 reaches 4, giving position
// 2. Negative weights are skipped as well: in {-3, 2, 4}, r = 3 passes the 2 and lands on the 4.
TEST(WeightedTest, PickMapsRandomValuesToRecords) {
    struct Case {
        std::vector<int32_t> weights;
        int32_t r;
        int32_t expected; // position, -1 for none
    };
    const Case cases[] = {
        // The first positive record owns r = 0 .. its weight; ">=" not ">".
        {{3, 0, 2}, 0, 0},
        {{3, 0, 2}, 3, 0},
        {{3, 0, 2}, 4, 2},
        {{1, 1}, 0, 0},
        {{1, 1}, 1, 0},
        {{0, 5, 0}, 0, 1},
        {{0, 5, 0}, 4, 1},
        {{-3, 2, 4}, 2, 1},
        {{-3, 2, 4}, 3, 2},
        {{-3, 2, 4}, 5, 2},
        // Only a range function breaking its contract gets past the last record.
        {{3, 0, 2}, 6, -1},
        // The total wraps to 1 instead of overflowing.
        {{Max, Max, 3}, 0, 0},
    };
    for (const auto& c : cases) {
        const auto list = Plains(c.weights);
        SCOPED_TRACE(::testing::PrintToString(c.weights) + " r=" + std::to_string(c.r));
        FakeRange range{c.r};
        LogCapture capture;
        // 99 is neither a valid position nor the -1 for no pick, so a call that failed to write
        // the index would be noticed.
        int32_t index = 99;

        const Plain* picked = WeightedExtensions::GetWeightedRandom(list, range.Fn(), index);

        EXPECT_EQ(index, c.expected);
        // The result points into the list itself and is not a copy, so it stays valid only as long
        // as the list does.
        EXPECT_EQ(picked, c.expected < 0 ? nullptr : &list[static_cast<std::size_t>(c.expected)]);
        EXPECT_EQ(range.calls, 1);
        EXPECT_EQ(range.min, 0);
        // The sequence form walks the same way.
        FakeRange again{c.r};
        // A span goes through the sequence form. It gets its own FakeRange, so the counters
        // checked above stay those of the list form.
        EXPECT_EQ(WeightedExtensions::GetWeightedRandom(std::span(list), again.Fn()), picked);
    }
}

TEST(WeightedTest, NothingToPickDrawsNothing) {
    // A total of zero or less means no pick. {Max, 1} belongs here because its sum wraps around to
    // the lowest int32_t, which is negative; the range function must not be called and no console
    // line may appear.
    const std::vector<std::vector<int32_t>> cases = {{}, {0}, {0, -1, -5}, {Max, 1}};
    for (const auto& weights : cases) {
        SCOPED_TRACE(::testing::PrintToString(weights));
        const auto list = Plains(weights);
        FakeRange range;
        LogCapture capture;
        int32_t index = 99;

        EXPECT_EQ(WeightedExtensions::GetWeightedRandom(list, range.Fn(), index), nullptr);
        EXPECT_EQ(index, -1);
        EXPECT_EQ(WeightedExtensions::GetWeightedRandom(list, range.Fn()), nullptr);
        EXPECT_EQ(WeightedExtensions::GetWeightedRandom(std::span(list), range.Fn()), nullptr);
        EXPECT_EQ(range.calls, 0);
        EXPECT_TRUE(capture.Lines().empty());
    }
}

TEST(WeightedTest, ListPickDrawsOnceOverTheTotalAndWritesTheConsoleLine) {
    const auto list = Plains({3, 0, 2});
    FakeRange range{4};
    LogCapture capture;

    EXPECT_EQ(WeightedExtensions::GetWeightedRandom(list, range.Fn()), &list[2]);
    EXPECT_EQ(range.calls, 1);
    // The upper bound handed to the range function is the total weight, 3 + 0 + 2 = 5.
    EXPECT_EQ(range.max, 5);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].first, ConsoleLevel::Message);
    EXPECT_EQ(capture.Lines()[0].second, "Weighted operation: count=3, totalWeight=5, random=4");

    // Other sequences pick silently.
    capture.Clear();
    // The records are copied, so the picked pointer must refer to the copy's last element and not
    // to the vector's.
    const std::list<Plain> sequence(list.begin(), list.end());
    EXPECT_EQ(WeightedExtensions::GetWeightedRandom(sequence, range.Fn()), &sequence.back());
    EXPECT_TRUE(capture.Lines().empty());
}

// For pointer elements the picker returns the stored pointer itself, not a pointer to the slot
// that holds it. With r = 4 the first weight of 3 is not enough, and the next weighted entry
// brings the sum to 5.
TEST(WeightedTest, PointerElementsReturnThePickedPointer) {
    LogCapture capture;
    FakeRange range{4};
    auto third = std::make_shared<Drop>(2);
    // A null entry weighs nothing and is skipped.
    const std::vector<std::shared_ptr<Drop>> shared{std::make_shared<Drop>(3), nullptr, third};
    std::shared_ptr<Drop> picked = WeightedExtensions::GetWeightedRandom(shared, range.Fn());
    EXPECT_EQ(picked, third);

    Drop a(3), b(0), c(2);
    std::vector<IWeighted*> raw{&a, &b, &c};
    int32_t index = -1;
    IWeighted* rawPicked = WeightedExtensions::GetWeightedRandom(raw, range.Fn(), index);
    EXPECT_EQ(rawPicked, &c);
    EXPECT_EQ(index, 2);

    // A lazily filtered sequence of interface pointers.
    auto positives = raw | std::views::filter([](IWeighted* w) { return w->Weight() > 0; });
    // The view leaves a and c, and r = 0 belongs to the first of them. A filter view can't be
    // iterated when const, so the picker must take it as it is.
    range.r = 0;
    EXPECT_EQ(WeightedExtensions::GetWeightedRandom(positives, range.Fn()), &a);
}

// The picker doesn't swallow or translate an exception from the range function; the caller sees
// the original type.
TEST(WeightedTest, RangeFunctionFailureReachesTheCaller) {
    LogCapture capture;
    const auto list = Plains({1});
    EXPECT_THROW(WeightedExtensions::GetWeightedRandom(
                     list, [](int32_t, int32_t) -> int32_t { throw std::out_of_range("rejected"); }),
                 std::out_of_range);
}

} // namespace
