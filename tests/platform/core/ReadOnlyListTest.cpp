/*
 * Tests a read-only view that shows a vector of shared pointers to a concrete class as a list of
 * pointers to its const interface. The view refers to the vector rather than copying it, so the
 * tests change the vector after making the view and read through the view again. Null elements and
 * a view with no vector behind it are covered too.
 */
#include "platform/core/ReadOnlyList.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <ranges>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Platform::Core::ReadOnlyList;

struct INamed {
    virtual ~INamed() = default;
    virtual std::string Name() const = 0;
};

struct Named final : INamed {
    explicit Named(std::string name) : name(std::move(name)) {}
    std::string Name() const override { return name; }
    std::string name;
};

// Fails at compile time if the iterators stop meeting the forward range requirements, which would
// also shut out algorithms such as the count_if below.
static_assert(std::ranges::forward_range<ReadOnlyList<const INamed>>);

std::vector<std::string> NamesOf(const ReadOnlyList<const INamed>& list) {
    std::vector<std::string> names;
    for (const auto& item : list) {
        // The view passes null elements through, so a reader has to test an item before calling
        // it.
        names.push_back(item ? item->Name() : "null");
    }
    return names;
}

TEST(ReadOnlyListTest, ShowsTheLiveVectorThroughTheInterface) {
    std::vector<std::shared_ptr<Named>> items = {std::make_shared<Named>("a"), nullptr};
    const ReadOnlyList<const INamed> list = items;
    EXPECT_EQ(NamesOf(list), (std::vector<std::string>{"a", "null"}));
    EXPECT_EQ(list[0], items[0]) << "the very objects";

    // Later changes of the vector show through.
    items.push_back(std::make_shared<Named>("c"));
    // Erasing index 1 takes out the null and moves "c" from index 2 to index 1. The size is then
    // 2, so at(2) is the first index out of range.
    items.erase(items.begin() + 1);
    EXPECT_EQ(NamesOf(list), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(list.at(1)->Name(), "c");
    EXPECT_THROW(list.at(2), std::out_of_range);
    EXPECT_EQ(std::ranges::count_if(list, [](const auto& item) { return item && item->Name() == "c"; }), 1);
}

TEST(ReadOnlyListTest, WithoutAVectorItIsEmpty) {
    // A default-made view has no vector, yet size checks, iteration and at() still behave as for
    // an empty list.
    const ReadOnlyList<const INamed> none;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.begin(), none.end());
    EXPECT_THROW(none.at(0), std::out_of_range);
}

} // namespace
