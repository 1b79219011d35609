#include "economy/inventory/InventoryModel.h"

#include "tests/economy/inventory/InventoryFakes.h"
#include "tests/framework/fakes/FakeGameClock.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quillmoor::Fablegrove::Inventory::Testing {
namespace {

using Platform::Core::DateTime;
using ItemPtr = IInventoryModel::ItemPtr;
using Entries = std::vector<std::pair<std::string, int>>;

// The game clock starts at a known moment and moves when the test moves it.
class InventoryModelTest : public ::testing::Test {
protected:
    InventoryModelTest() {
        dataChanged = model.DataChanged.Subscribe([this] { ++dataChanges; });
        countUpdated = model.ItemCountUpdated.Subscribe([this](ItemPtr item) { updated.push_back(item); });
    }

    Entries Bag() const {
        Entries entries;
        for (const auto& item : model.Items()) {
            entries.emplace_back(item->Id(), item->Count());
        }
        return entries;
    }

    const DateTime Start = DateTime(2024, 3, 1, 12, 0, 0, Platform::Core::DateTimeKind::Utc);
    std::shared_ptr<Fablegrove::Testing::FakeGameClock> clock =
        std::make_shared<Fablegrove::Testing::FakeGameClock>(Start);
    InventoryModel model{clock};
    int dataChanges = 0;
    std::vector<ItemPtr> updated;
    Platform::Core::Subscription dataChanged;
    Platform::Core::Subscription countUpdated;
};

TEST_F(InventoryModelTest, AListOlderThanTheLastChangeIsIgnoredAndAnEqualTimeIsTaken) {
    struct Case {
        const char* name;
        std::optional<int> secondsAfterFirst; // none: the default time
        bool taken;
    };
    const std::vector<Case> cases = {
        {"earlier", -1, false},
        {"equal", 0, true},
        {"later", 1, true},
        {"no time", std::nullopt, true},
    };
    for (const auto& c : cases) {
        InventoryModel fresh(clock);
        const DateTime first = Start.AddSeconds(30);
        fresh.SetData(Items({{"a", 1}}), first);
        const auto time = c.secondsAfterFirst ? first.AddSeconds(*c.secondsAfterFirst) : DateTime();
        int changes = 0;
        auto listening = fresh.DataChanged.Subscribe([&] { ++changes; });

        fresh.SetData(Items({{"b", 2}}), time);
        EXPECT_EQ(changes, c.taken ? 1 : 0) << c.name;
        ASSERT_EQ(fresh.Items().size(), 1u) << c.name;
        EXPECT_EQ(fresh.Items()[0]->Id(), c.taken ? "b" : "a") << c.name;
        const auto stamped = c.secondsAfterFirst ? time : clock->now;
        EXPECT_EQ(fresh.UpdateTime(), c.taken ? stamped : first) << c.name;
    }
}

TEST_F(InventoryModelTest, ALocalChangeIsNotUndoneByAReplyBuiltBeforeIt) {
    model.SetData(Items({{"a", 2}}));
    const DateTime requestBuilt = clock->now;
    clock->now = clock->now.AddMilliseconds(100);
    ASSERT_TRUE(model.RemoveItem("a"));
    EXPECT_GT(model.UpdateTime(), requestBuilt);

    model.SetData(Items({{"a", 2}}), requestBuilt);
    EXPECT_EQ(Bag(), (Entries{{"a", 1}}));

    // Nor by one built after it.
    model.SetData(Items({{"a", 5}}), clock->now);
    EXPECT_EQ(Bag(), (Entries{{"a", 5}}));
}

TEST_F(InventoryModelTest, TheBagCountsAsSeenOnceASetBringsItems) {
    // A reward added locally does not count.
    model.AddItem("a", 2);
    EXPECT_FALSE(model.WasBoosterSeen());
    // Nor a list whose counts add up to nothing, nor a stale one.
    model.SetData(Items({{"a", 0}}));
    EXPECT_FALSE(model.WasBoosterSeen());
    model.SetData(Items({{"a", 3}}), Start.AddDays(-1));
    EXPECT_FALSE(model.WasBoosterSeen());

    model.SetData(Items({{"a", 1}, {"b", 0}}));
    EXPECT_TRUE(model.WasBoosterSeen());
    // Emptying the bag keeps it seen, so its panel stays and shows it empty.
    model.SetData({});
    EXPECT_TRUE(model.WasBoosterSeen());
    EXPECT_TRUE(model.Items().empty());
}

TEST_F(InventoryModelTest, EntriesAreTheObjectsThatWereSetAndChangeInPlace) {
    EXPECT_TRUE(model.Items().empty()) << "an unloaded bag reads as empty";
    EXPECT_FALSE(model.RemoveItem("a"));

    auto list = Items({{"b", 2}, {"a", 1}, {"z", 0}});
    model.SetData(list);
    EXPECT_EQ(dataChanges, 1);
    ASSERT_EQ(model.Items().size(), 3u);
    EXPECT_EQ(model.Items()[0], list[0]);
    EXPECT_EQ(model.Items()[1], list[1]);

    // One of several: the count drops on the same object, which the event carries.
    EXPECT_TRUE(model.RemoveItem("b"));
    ASSERT_EQ(updated.size(), 1u);
    EXPECT_EQ(updated[0], list[0]);
    EXPECT_EQ(list[0]->Count(), 1);
    EXPECT_EQ(dataChanges, 1);

    // The last one: the entry goes.
    EXPECT_TRUE(model.RemoveItem("a"));
    EXPECT_EQ(dataChanges, 2);
    EXPECT_EQ(Bag(), (Entries{{"b", 1}, {"z", 0}}));

    // Nothing to take: no event.
    EXPECT_FALSE(model.RemoveItem("z"));
    EXPECT_FALSE(model.RemoveItem("missing"));
    EXPECT_EQ(dataChanges, 2);
    EXPECT_EQ(updated.size(), 1u);

    // Adding grows the same object, or appends a new entry.
    model.AddItem("b", 3);
    ASSERT_EQ(updated.size(), 2u);
    EXPECT_EQ(updated[1], list[0]);
    EXPECT_EQ(list[0]->Count(), 4);
    model.AddItem("c", 2);
    EXPECT_EQ(dataChanges, 3);
    EXPECT_EQ(Bag(), (Entries{{"b", 4}, {"z", 0}, {"c", 2}}));
}

TEST_F(InventoryModelTest, AnIdListedTwiceBecomesOneEntryWithTheCountsSummed) {
    auto list = Items({{"a", 1}, {"b", 1}, {"a", 2}});
    list.push_back(nullptr);
    model.SetData(list);
    EXPECT_EQ(Bag(), (Entries{{"a", 3}, {"b", 1}}));
    // The sum lives in the model's own record; the caller's records keep their counts.
    EXPECT_EQ(list[0]->Count(), 1);
    EXPECT_EQ(list[2]->Count(), 2);
    EXPECT_NE(model.Items()[0], list[0]);
    // An id listed once is still kept by identity.
    EXPECT_EQ(model.Items()[1], list[1]);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Inventory::Testing
