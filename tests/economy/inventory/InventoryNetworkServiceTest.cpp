/*
 * Runs the inventory's network calls against a scripted local server and inspects the requests
 * that arrive there. The container builds the service, each test scripts replies by path, starts a
 * call and drives it with RunUntilDone. The checks cover method, path and body, the escaping of
 * item ids, the repeat after an unusable reply, and cancellation by the caller.
 */
#include "economy/inventory/InventoryNetworkService.h"

#include "platform/core/Exceptions.h"
#include "platform/di/DiContainer.h"
#include "platform/json/JsonBinding.h"
#include "presentation/dialogs/IDialogService.h"
#include "tests/flow/network/NetworkTestFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Quillmoor::Fablegrove::Inventory::Testing {
namespace {

using Network::Testing::Reply;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

constexpr const char* Bag = R"({"items":[{"id":"bomb","count":2},{"id":"rocket","count":1}]})";

// The real service, made by the container, against the loopback game server.
class InventoryNetworkServiceTest : public Network::Testing::NetworkTest {
protected:
    // The network dependencies are bound before the roots are resolved, and the container is
    // initialized before the service is taken from it.
    InventoryNetworkServiceTest() {
        BindNetworkDependencies(container);
        container.BindInterfacesTo<InventoryNetworkService>().AsSingle();
        container.ResolveRoots();
        container.Initialize();
        inventory = container.Resolve<IInventoryNetworkService>();
    }
    // Runs before the base fixture is torn down, so the service is disposed while the server is
    // still there.
    ~InventoryNetworkServiceTest() override { container.Dispose(); }

    // A template because the three calls return different response types, which share only an
    // `Items` list.
    template <class T>
    static std::vector<std::pair<std::string, int>> Entries(const T& response) {
        std::vector<std::pair<std::string, int>> entries;
        for (const auto& item : response.Items) {
            entries.emplace_back(item->Id(), item->Count());
        }
        return entries;
    }

    Platform::Di::DiContainer container;
    std::shared_ptr<IInventoryNetworkService> inventory;
};

TEST_F(InventoryNetworkServiceTest, SendsEachCallToItsResourceWithoutABody) {
    struct Case {
        const char* method;
        const char* path;
        std::function<Task<std::vector<std::pair<std::string, int>>>(IInventoryNetworkService&)> call;
    };
    // Each call's reply as entries, so one table serves the three reply records.
    auto entriesOf = [](auto task) -> Task<std::vector<std::pair<std::string, int>>> {
        // The task is a by-value parameter, so it lives in the coroutine's frame until the reply
        // has come. The lambda captures nothing, so the coroutine does not depend on the closure
        // staying alive.
        auto response = co_await task;
        co_return Entries(response);
    };
    // Reading and resetting share one path and differ only in the method, so the method is
    // compared as well.
    const std::vector<Case> cases = {
        {"GET", "/api/inventory", [&](IInventoryNetworkService& s) { return entriesOf(s.GetDataAsync({})); }},
        {"PUT", "/api/inventory", [&](IInventoryNetworkService& s) { return entriesOf(s.ResetStateAsync({})); }},
        {"POST", "/api/inventory/add-item/bomb",
         [&](IInventoryNetworkService& s) { return entriesOf(s.AddItemAsync("bomb", {})); }},
    };
    server.Script("/api/inventory", {Reply{.body = Bag}});
    server.Script("/api/inventory/add-item/bomb", {Reply{.body = Bag}});
    for (const auto& c : cases) {
        // Comparing with the count from before the call proves exactly one request per call; a
        // hidden repeat would make it two.
        const auto before = server.RequestCount();
        auto task = c.call(*inventory);
        RunUntilDone(task);
        ASSERT_TRUE(task.IsCompletedSuccessfully()) << c.method;
        EXPECT_EQ(task.Result(), (std::vector<std::pair<std::string, int>>{{"bomb", 2}, {"rocket", 1}})) << c.method;
        ASSERT_EQ(server.RequestCount(), before + 1) << c.method;
        const auto request = server.Requests().back();
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.path, c.path);
        // The body is empty, yet a content-type header is still expected, also on the GET.
        EXPECT_EQ(request.body, "") << c.method;
        EXPECT_TRUE(request.HasHeader("content-type")) << c.method;
    }
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(InventoryNetworkServiceTest, AnItemIdIsOnePathSegment) {
    struct Case {
        const char* id;
        const char* path;
    };
    // A slash inside an id becomes %2F, so the first id cannot climb to another resource. Its dots
    // may stay as they are, because they share a segment with other text. An id of just ".." would
    // be a step up by itself, so its dots are escaped too. A percent sign becomes %25 and so
    // cannot be read as the start of an escape.
    const std::vector<Case> cases = {
        {"a/../../player/1", "/api/inventory/add-item/a%2F..%2F..%2Fplayer%2F1"},
        {"x?admin=1#top", "/api/inventory/add-item/x%3Fadmin%3D1%23top"},
        {"..", "/api/inventory/add-item/%2E%2E"},
        {"100%", "/api/inventory/add-item/100%25"},
        {"big bomb", "/api/inventory/add-item/big%20bomb"},
    };
    for (const auto& c : cases) {
        // An empty item list is a valid reply and completes the call, unlike the empty body in the
        // next test.
        server.Script(c.path, {Reply{.body = R"({"items":[]})"}});
        auto task = inventory->AddItemAsync(c.id, {});
        RunUntilDone(task);
        EXPECT_TRUE(task.IsCompletedSuccessfully()) << c.id;
        EXPECT_EQ(server.Requests().back().path, c.path) << c.id;
    }

    // An empty id would address the collection: nothing is sent.
    const auto sent = server.RequestCount();
    // The error arrives through the task rather than being thrown by the call, and the unchanged
    // request count shows it was raised before sending.
    auto empty = inventory->AddItemAsync("", {});
    EXPECT_TRUE(FailedWith<Platform::Core::ArgumentException>(empty));
    EXPECT_EQ(server.RequestCount(), sent);
}

TEST_F(InventoryNetworkServiceTest, AnEmptyOrUnreadableReplyIsSentAgainAfterItsDialog) {
    // The replies are used in order: an empty body, then text that is not JSON, then a good bag.
    // That makes three requests and two dialogs, and the caller sees only the final success.
    server.Script("/api/inventory", {Reply{.body = ""}, Reply{.body = "<html>"}, Reply{.body = Bag}});
    auto task = inventory->GetDataAsync({});
    RunUntilDone(task);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(Entries(task.Result()).size(), 2u);
    EXPECT_EQ(dialogs.size(), 2u) << "without a limit on retries";
    EXPECT_EQ(server.RequestsTo("/api/inventory").size(), 3u);
}

TEST_F(InventoryNetworkServiceTest, TheCallersTokenEndsACall) {
    // The delay keeps the reply away long enough for the cancel to hit a request that is still
    // under way.
    server.Script("/api/inventory", {Reply{.body = Bag, .delayMilliseconds = 300}});
    Platform::Tasks::CancellationTokenSource source;
    auto task = inventory->ResetStateAsync(source.Token());
    Step(Tick);
    source.Cancel();
    // Checked with no step after Cancel, so the task has to end at once. A cancelled call is also
    // not reported to the player as a failed one.
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_TRUE(dialogs.empty());
}

} // namespace
} // namespace Quillmoor::Fablegrove::Inventory::Testing
