#include "economy/inventory/MockInventoryNetworkService.h"

#include "flow/network/HttpRequestService.h"
#include "framework/common/storage/DefaultJsonSerializer.h"
#include "framework/common/storage/LocalStorage.h"
#include "platform/di/DiContainer.h"
#include "platform/json/JsonBinding.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/framework/fakes/StorageFiles.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Quillmoor::Fablegrove::Inventory::Testing {
namespace {

using Entries = std::vector<std::pair<std::string, int>>;

// One container per start of the game, sharing the data folder.
class MockInventoryNetworkServiceTest : public Platform::Testing::EngineTest {
protected:
    MockInventoryNetworkServiceTest() { Start(); }
    ~MockInventoryNetworkServiceTest() override { Stop(); }

    // Stops the running container first, so two of them never work on the same state file. On the
    // first call there is none and Stop() does nothing of note.
    void Start() {
        Stop();
        container.emplace();
        container->Bind<Analytics::IAnalyticsService>().FromInstance(
            std::make_shared<Fablegrove::Testing::FakeAnalyticsService>());
        container->BindInterfacesTo<Common::DefaultJsonSerializer>().AsSingle();
        container->BindInterfacesTo<Common::LocalStorage>().AsSingle();
        container->BindInterfacesTo<Network::HttpRequestService>().AsSingle();
        container->BindInterfacesTo<MockInventoryNetworkService>().AsSingle();
        container->ResolveRoots();
        container->Initialize();
        twin = container->Resolve<IInventoryNetworkService>();
    }

    void Stop() {
        twin.reset();
        if (container) {
            container->Dispose();
            container.reset();
        }
    }

    // Empty when the file does not exist, which differs from a file holding an empty list.
    static std::optional<std::string> StateFile() {
        return Fablegrove::Testing::ReadStorageFile("MockInventoryNetworkService");
    }

    // A template because the calls return different reply types; all it needs is a result with
    // Items. An unfinished or failed task is reported here, before its result is read.
    template <class T>
    static Entries EntriesOf(const Platform::Tasks::Task<T>& task) {
        EXPECT_TRUE(task.IsCompletedSuccessfully()) << "the twin answers at once";
        Entries entries;
        for (const auto& item : task.Result().Items) {
            entries.emplace_back(item->Id(), item->Count());
        }
        return entries;
    }

    // The folder and the log come before the container, so they outlive it even while it shuts
    // down.
    Platform::Testing::TempDataFolder data;
    Platform::Testing::LogCapture log;
    std::optional<Platform::Di::DiContainer> container;
    std::shared_ptr<IInventoryNetworkService> twin;
};

TEST_F(MockInventoryNetworkServiceTest, TheBagLivesInTheStateFileAcrossStarts) {
    EXPECT_EQ(EntriesOf(twin->GetDataAsync({})), Entries{});
    EXPECT_FALSE(StateFile()) << "reading alone writes nothing";

    // Forget() drops only the reply. The item is already added when the call returns, as the count
    // of 2 after the third call shows.
    twin->AddItemAsync("bomb", {}).Forget();
    twin->AddItemAsync("rocket", {}).Forget();
    EXPECT_EQ(EntriesOf(twin->AddItemAsync("bomb", {})), (Entries{{"bomb", 2}, {"rocket", 1}}));
    // Each add is saved at once, before any shutdown. The second bomb raised the first entry and
    // did not append a third.
    EXPECT_EQ(StateFile(), R"({"items":[{"id":"bomb","count":2},{"id":"rocket","count":1}]})");

    Start();
    EXPECT_EQ(EntriesOf(twin->GetDataAsync({})), (Entries{{"bomb", 2}, {"rocket", 1}}));

    EXPECT_EQ(EntriesOf(twin->ResetStateAsync({})), Entries{});
    // A reset writes an empty list and keeps the file.
    EXPECT_EQ(StateFile(), R"({"items":[]})");
}

// The count of the received item is set to 0 in place; if the reply shared its entries with the
// state, the next load would show 0 as well.
TEST_F(MockInventoryNetworkServiceTest, RepliesAreCopiesSoTheBagCannotChangeTheState) {
    twin->AddItemAsync("bomb", {}).Forget();
    auto reply = twin->GetDataAsync({});
    ASSERT_TRUE(reply.IsCompletedSuccessfully());
    // The bag changes its entries in place when an item is dropped.
    reply.Result().Items[0]->SetCount(0);
    EXPECT_EQ(EntriesOf(twin->GetDataAsync({})), (Entries{{"bomb", 1}}));
}

TEST_F(MockInventoryNetworkServiceTest, EachCallLogsItsRequestNameAndItsReply) {
    // Removes what the start has logged, so the counts below cover these three calls alone.
    log.Clear();
    twin->GetDataAsync({}).Forget();
    twin->AddItemAsync("bomb", {}).Forget();
    twin->ResetStateAsync({}).Forget();
    EXPECT_EQ(log.Count("GetInventoryDataRequest"), 1u);
    // The load ran before the add, so its logged reply is still empty.
    EXPECT_TRUE(log.Contains(R"(GetInventoryDataResponse: {"items":[]})"));
    EXPECT_EQ(log.Count("AddInventoryItemRequest"), 1u);
    EXPECT_TRUE(log.Contains(R"(AddInventoryItemResponse: {"items":[{"id":"bomb","count":1}]})"));
    EXPECT_EQ(log.Count("ResetInventoryStateRequest"), 1u);
    EXPECT_TRUE(log.Contains(R"(ResetInventoryStateResponse: {"items":[]})"));
}

} // namespace
} // namespace Quillmoor::Fablegrove::Inventory::Testing
