/*
 * Runs the mock merge service in a container with the JSON, storage and request services bound,
 * and a fake only for analytics. The tests call the mock directly and then compare its answers,
 * the captured log and the text of its storage file. Reading the state creates that file, while
 * merge, sell and drop records leave only a log line.
 */
#include "board/merge/MockMergeNetworkService.h"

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

#include <gtest/gtest.h>
#include <memory>

namespace Quillmoor::Fablegrove::Merge::Testing {
namespace {

class MockMergeNetworkServiceTest : public Platform::Testing::EngineTest {
protected:
    MockMergeNetworkServiceTest() {
        container.Bind<Analytics::IAnalyticsService>().FromInstance(
            std::make_shared<Fablegrove::Testing::FakeAnalyticsService>());
        container.BindInterfacesTo<Common::DefaultJsonSerializer>().AsSingle();
        container.BindInterfacesTo<Common::LocalStorage>().AsSingle();
        container.BindInterfacesTo<Network::HttpRequestService>().AsSingle();
        // The self binding is what lets the fixture resolve the mock by its concrete type below;
        // its interfaces alone would not do.
        container.BindInterfacesAndSelfTo<MockMergeNetworkService>().AsSingle();
        container.ResolveRoots();
        container.Initialize();
        twin = container.Resolve<MockMergeNetworkService>();
    }
    ~MockMergeNetworkServiceTest() override { container.Dispose(); }

    // "none" stands for an absent file, which keeps it apart from a file holding an empty board.
    static std::string StateFile() {
        return Fablegrove::Testing::ReadStorageFile("MockMergeNetworkService").value_or("none");
    }

    // Declared before the container so that it is destroyed after it: the folder outlives the
    // services.
    Platform::Testing::TempDataFolder data;
    Platform::Testing::LogCapture log;
    Platform::Di::DiContainer container;
    std::shared_ptr<MockMergeNetworkService> twin;
};

TEST_F(MockMergeNetworkServiceTest, TheSavedBoardStartsEmptyIsKeptAndResetsToEmpty) {
    const auto first = twin->GetMergeStateAsync();
    // No engine step runs before this check, so the call has to finish before it returns, and
    // Result() can be read at once.
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_TRUE(first.Result().MergeState.FieldState.empty());
    EXPECT_EQ(StateFile(), R"({"fieldState":{},"foundItems":[]})") << "the empty board is saved at the first read";

    auto seed = std::make_shared<ItemState>();
    seed->SetId("seed");
    // The task is dropped, yet the next read must already see the item at key 3.
    twin->SetMergeStateAsync(SetMergeStateRequest{MergeState{{{3, seed}}, {"seed"}}}).Forget();
    const auto saved = twin->GetMergeStateAsync();
    ASSERT_EQ(saved.Result().MergeState.FieldState.size(), 1u);
    // Compares pointers, not contents: an equal item in a different object passes.
    EXPECT_NE(saved.Result().MergeState.FieldState.at(3), seed) << "a copy: the board's changes never reach it";

    const auto reset = twin->ResetStateAsync({});
    ASSERT_TRUE(reset.IsCompletedSuccessfully());
    EXPECT_TRUE(reset.Result().State.empty());
    // The found items are cleared too, as "seed" was among them before the reset.
    EXPECT_EQ(StateFile(), R"({"fieldState":{},"foundItems":[]})");
}

TEST_F(MockMergeNetworkServiceTest, OfflineTheRecordsAreLoggedAndKeptNowhere) {
    ItemState seed;
    seed.SetId("seed");
    twin->Merge(0, 1, std::nullopt, {});
    twin->Sell(2, seed);
    twin->Drop(4);
    EXPECT_EQ(log.Count("no operation log offline"), 3u);
    // Holds because nothing here reads the state; a call to GetMergeStateAsync would have saved an
    // empty board.
    EXPECT_EQ(StateFile(), "none");
}

} // namespace
} // namespace Quillmoor::Fablegrove::Merge::Testing
