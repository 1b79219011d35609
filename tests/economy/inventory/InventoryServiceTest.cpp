/*
 * Drives the inventory service from outside: a test scripts what the fake server or board will
 * answer, calls the service, then checks the model's bag, the calls the fakes recorded and the
 * stored flag. Results are read from the model, because the service writes there and several
 * objects share it. The fakes answer at once, so tests look at a task right after the call instead
 * of waiting for it. Start() can run again in mid-test to stand for a relaunch; the model and the
 * service are then replaced, while the preferences and the fakes carry on.
 */
#include "economy/inventory/InventoryService.h"

#include "framework/common/storage/DefaultJsonSerializer.h"
#include "framework/common/storage/LocalStorage.h"
#include "platform/core/Exceptions.h"
#include "tests/economy/inventory/InventoryFakes.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/framework/fakes/FakeGameClock.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Quillmoor::Fablegrove::Inventory::Testing {
namespace {

using Entries = std::vector<std::pair<std::string, int>>;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;
using Platform::Tasks::TaskCompletionSource;

// The service with fakes for the server and the board, and the real preferences in a temporary folder.
class InventoryServiceTest : public Platform::Testing::EngineTest {
protected:
    // The storage has to be ready before Start(), because the service reads the seen flag from it
    // while starting.
    InventoryServiceTest() {
        storage->Initialize();
        Start();
    }
    ~InventoryServiceTest() override { service->Dispose(); }

    // A new start of the application: new model and service, same preferences.
    void Start() {
        // Empty on the first call from the constructor. Later calls shut the old service down
        // before its successor is set up on the same storage and fakes.
        if (service) {
            service->Dispose();
        }
        // The fresh model carries no items and no seen flag over, so what a test finds after a
        // restart can only come from the preferences or a new reply.
        model = std::make_shared<InventoryModel>(std::make_shared<Fablegrove::Testing::FakeGameClock>());
        service = std::make_shared<InventoryService>(model, network, scenario, merge, storage);
        // The qualified name picks the base class's Inject. Analytics goes in before Initialize(),
        // so the service never starts without it.
        service->AService::Inject(std::make_shared<Fablegrove::Testing::FakeAnalyticsService>());
        service->Initialize();
    }

    // Copies ids and counts in the model's order. Comparisons therefore check the order too, and a
    // later change to an item does not alter a bag already taken.
    Entries Bag() const {
        Entries entries;
        for (const auto& item : model->Items()) {
            entries.emplace_back(item->Id(), item->Count());
        }
        return entries;
    }

    // A missing key and a stored false both read as false here. Tests that must tell them apart
    // ask HasKey instead.
    bool StoredFlag() const { return storage->GetBool(InventoryService::WasBoosterSeenBoolKey, false); }

    // Declared first, so the folder is there before the storage is built and goes away only after
    // the storage is destroyed.
    Platform::Testing::TempDataFolder data;
    std::shared_ptr<Common::LocalStorage> storage =
        std::make_shared<Common::LocalStorage>(std::make_shared<Common::DefaultJsonSerializer>());
    std::shared_ptr<FakeInventoryNetworkService> network = std::make_shared<FakeInventoryNetworkService>();
    std::shared_ptr<FakeScenarioService> scenario = std::make_shared<FakeScenarioService>();
    std::shared_ptr<FakeMergeService> merge = std::make_shared<FakeMergeService>();
    std::shared_ptr<InventoryModel> model;
    std::shared_ptr<InventoryService> service;
};

TEST_F(InventoryServiceTest, EachServerCallSetsTheBagFromItsReply) {
    Platform::Tasks::CancellationTokenSource source;
    struct Case {
        // Used twice: as the text the fake server records for the call and as the label of a
        // failed check.
        const char* call;
        std::function<Task<>(InventoryService&, CancellationToken)> run;
    };
    const std::vector<Case> cases = {
        {"get", [](InventoryService& s, CancellationToken t) { return s.GetDataAsync(t); }},
        {"reset", [](InventoryService& s, CancellationToken t) { return s.ResetStateAsync(t); }},
        {"add bomb", [](InventoryService& s, CancellationToken t) { return s.AddItemAsync("bomb", t); }},
    };
    // Each case replies with another count (1, 2, 3), so a bag left over from the case before
    // cannot pass. The reset case gets a bomb back as well, which shows that the bag follows the
    // reply and not the kind of call.
    int count = 1;
    for (const auto& c : cases) {
        network->reply = Items({{"bomb", count++}});
        auto task = c.run(*service, source.Token());
        ASSERT_TRUE(task.IsCompletedSuccessfully()) << c.call;
        EXPECT_EQ(network->calls.back(), c.call);
        EXPECT_EQ(network->tokens.back(), source.Token()) << c.call << ": the caller's token goes to the server";
        // The count was raised when the reply was built, so the reply held count - 1: for "get" it
        // is 2 by now and the bag must hold 1.
        EXPECT_EQ(Bag(), (Entries{{"bomb", count - 1}})) << c.call;
    }
}

TEST_F(InventoryServiceTest, AFailedCallLeavesTheBagAndReachesTheCaller) {
    // A successful load first, so the failure is checked against a bag with something to lose.
    network->reply = Items({{"bomb", 2}});
    ASSERT_TRUE(service->GetDataAsync({}).IsCompletedSuccessfully());

    // The error travels in the returned task: the call itself does not throw, and the caller sees
    // it by looking at or awaiting the task.
    network->failure = std::make_exception_ptr(std::runtime_error("server down"));
    auto task = service->AddItemAsync("bomb", {});
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_EQ(Bag(), (Entries{{"bomb", 2}}));
}

TEST_F(InventoryServiceTest, OnlyItsOwnLoadsStoreTheSeenFlag) {
    // A reward fills the bag through the model: seen for now, but not stored.
    model->SetData(Items({{"bomb", 1}}));
    EXPECT_TRUE(model->WasBoosterSeen());
    // HasKey is stricter than StoredFlag(): it shows that not even a false was written.
    EXPECT_FALSE(storage->HasKey(InventoryService::WasBoosterSeenBoolKey));

    Start();
    EXPECT_FALSE(model->WasBoosterSeen()) << "at the next start it reads unseen again";

    // A load without items changes nothing and stores nothing.
    network->reply = {};
    ASSERT_TRUE(service->GetDataAsync({}).IsCompletedSuccessfully());
    EXPECT_FALSE(storage->HasKey(InventoryService::WasBoosterSeenBoolKey));

    // The same content as the reward above, but now it comes through the service's own load, and
    // that is what makes the flag permanent.
    network->reply = Items({{"bomb", 1}});
    ASSERT_TRUE(service->GetDataAsync({}).IsCompletedSuccessfully());
    EXPECT_TRUE(StoredFlag());

    Start();
    EXPECT_TRUE(model->WasBoosterSeen()) << "read from the preferences when the service starts";
}

TEST_F(InventoryServiceTest, ADropLandsOnTheBoardAndIsRecorded) {
    // Two bombs, so that one entry remains after the drop and the change shows up as a count
    // update, not as a removal.
    model->SetData(Items({{"bomb", 2}}));
    // The cell the fake board will report for the spawn. The same 7 must reach the scenario
    // service as the recorded drop.
    merge->nextCell = 7;
    std::vector<IInventoryModel::ItemPtr> updated;
    // The subscription lasts as long as this object, so it has to be kept in a variable; a
    // discarded result would unsubscribe at once.
    auto listening = model->ItemCountUpdated.Subscribe([&](IInventoryModel::ItemPtr item) { updated.push_back(item); });

    EXPECT_TRUE(service->TryDropItem("bomb", {1.f, 2.f, 3.f}));
    ASSERT_EQ(merge->spawns.size(), 1u);
    EXPECT_EQ(merge->spawns[0].itemId, "bomb");
    EXPECT_EQ(merge->spawns[0].modifier, Merge::ItemModifier::None);
    EXPECT_EQ(merge->spawns[0].fromScreen.x, 1.f);
    EXPECT_EQ(merge->spawns[0].fromScreen.z, 3.f);
    EXPECT_EQ(scenario->drops, std::vector<int>{7});
    EXPECT_EQ(Bag(), (Entries{{"bomb", 1}}));
    ASSERT_EQ(updated.size(), 1u);
    // Compares pointers: the event hands out the very entry the model holds, lowered in place from
    // 2 to 1.
    EXPECT_EQ(updated[0], model->Items()[0]);

    // Not in the bag: the board is not asked.
    EXPECT_FALSE(service->TryDropItem("rocket", {}));
    EXPECT_EQ(merge->spawns.size(), 1u);
}

TEST_F(InventoryServiceTest, ADropTheBoardCannotPlacePutsTheItemBack) {
    struct Case {
        const char* name;
        int count;
        int dataChanges;  // removed and put back as a new entry
        int countUpdates; // dropped by one and raised again
    };
    const std::vector<Case> cases = {
        {"one of several", 3, 0, 2},
        {"the last one", 1, 2, 0},
    };
    // The service takes the item out before it asks the board and returns it when the board
    // declines. With 3 bombs the count goes 3, 2, 3, which makes two count updates. With 1 bomb
    // the entry vanishes and is added again, which makes two data changes and no count update.
    for (const auto& c : cases) {
        model->SetData(Items({{"bomb", c.count}}));
        // A negative cell is the board's answer that it found no place.
        merge->nextCell = -1;
        int dataChanges = 0;
        int countUpdates = 0;
        // Subscribed after SetData, so filling the bag is not counted. Both subscriptions end with
        // the loop body and do not count into the next case.
        auto changed = model->DataChanged.Subscribe([&] { ++dataChanges; });
        auto counted = model->ItemCountUpdated.Subscribe([&](IInventoryModel::ItemPtr) { ++countUpdates; });

        EXPECT_FALSE(service->TryDropItem("bomb", {})) << c.name;
        EXPECT_EQ(Bag(), (Entries{{"bomb", c.count}})) << c.name;
        EXPECT_EQ(dataChanges, c.dataChanges) << c.name;
        EXPECT_EQ(countUpdates, c.countUpdates) << c.name;
        // The scenario hears only of items that really landed, so a refused drop must leave no
        // record.
        EXPECT_TRUE(scenario->drops.empty()) << c.name;
    }

    // A board that fails outright does not lose the item either.
    model->SetData(Items({{"bomb", 1}}));
    merge->failure = std::make_exception_ptr(std::runtime_error("board broke"));
    // The exception passes through to the caller, but the service puts the bomb back first. The
    // item was the last of its kind, so its whole entry has to be restored.
    EXPECT_THROW(service->TryDropItem("bomb", {}), std::runtime_error);
    EXPECT_EQ(Bag(), (Entries{{"bomb", 1}}));
    EXPECT_TRUE(scenario->drops.empty());
}

TEST_F(InventoryServiceTest, PanelVisibilityWaitsForEveryHandler) {
    EXPECT_TRUE(service->UpdatePanelVisibleAsync(true, {}).IsCompletedSuccessfully()) << "nobody listens";

    Platform::Tasks::CancellationTokenSource source;
    // One gate per handler; a handler's task stays open until the test sets the result of its
    // gate.
    std::vector<TaskCompletionSource<>> opening(2);
    std::vector<bool> seen;
    std::vector<Platform::Core::Subscription> subscriptions;
    for (auto& gate : opening) {
        subscriptions.push_back(
            service->PanelVisibleChangedAsync.Subscribe([&, gate](bool visible, CancellationToken token) {
                seen.push_back(visible);
                EXPECT_EQ(token, source.Token());
                return gate.Task();
            }));
    }
    auto task = service->UpdatePanelVisibleAsync(false, source.Token());
    // Both handlers have run before the first gate opens, so they are started together and not one
    // after the other.
    EXPECT_EQ(seen, (std::vector<bool>{false, false})) << "all started at once";
    // Finished in reverse order on purpose: the joint task must wait for the first handler even
    // though the second is done.
    opening[1].SetResult();
    EXPECT_FALSE(task.IsCompleted());
    opening[0].SetResult();
    EXPECT_TRUE(task.IsCompletedSuccessfully());

    // Destroying the subscriptions detaches the handlers. One still attached would run again and
    // compare the default token with the source's.
    subscriptions.clear();
    EXPECT_TRUE(service->UpdatePanelVisibleAsync(true, {}).IsCompletedSuccessfully()) << "unsubscribed";
}

} // namespace
} // namespace Quillmoor::Fablegrove::Inventory::Testing
