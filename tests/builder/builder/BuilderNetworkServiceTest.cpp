/*
 * Checks what each builder call sends over HTTP and how its reply is read, from the method, path
 * and body up to the typed response. The fixture binds what the service depends on, lets the
 * container build and initialise it, and hands it to the tests through its interface. A test
 * routes or scripts replies on the server, starts a call and drives the task with RunUntilDone.
 * The later tests separate calls that ask again after an empty reply from calls that accept one,
 * and count the dialogs shown between two sends.
 */
#include "builder/builder/BuilderNetworkService.h"

#include "platform/di/DiContainer.h"
#include "platform/json/JsonBinding.h"
#include "presentation/dialogs/IDialogService.h"
#include "tests/flow/network/NetworkTestFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Builder::Testing {
namespace {

using Network::Testing::Reply;
using Platform::Tasks::Task;

constexpr const char* Data =
    R"({"config":{"locations":[{"id":"forest","asset":"Locations/Forest","milestones":[{"id":"camp","blocks":[)"
    R"({"id":"tent","buildPrice":{"type":"star","value":5}}]}]}]},"state":{"activeLocation":{"id":"forest"}}})";
// Written with the fields, order and default values that serializing gives, because one case below
// serializes the parsed state and compares the text with this same string.
constexpr const char* State = R"({"activeLocation":{"id":"lake","milestones":{},"isRewardCollected":false}})";
constexpr const char* Built = R"({"activeLocation":{"id":"forest","milestones":{"camp":{"blocks":)"
                              R"({"tent":{"isCompleted":true}}}}},"balance":{"updateTime":"2026-03-01T12:00:00.000Z",)"
                              R"("currencyStates":{"star":{"value":5}}}})";
// The active location is already lake although the request collects forest: the reply reports
// where the player stands after the collect.
constexpr const char* Collected = R"({"balance":{"currencyStates":{"star":{"value":105}}},)"
                                  R"("inventory":{"items":[{"id":"bomb","count":1}]},"activeLocation":{"id":"lake"}})";

// The real service, made by the container, against the loopback game server.
class BuilderNetworkServiceTest : public Network::Testing::NetworkTest {
protected:
    // The bindings come first, because ResolveRoots and Initialize work on what is bound by then.
    // The service is bound by its interfaces, so it is resolved as IBuilderNetworkService.
    BuilderNetworkServiceTest() {
        container.Bind<Analytics::IAnalyticsService>().FromInstance(
            std::make_shared<Fablegrove::Testing::FakeAnalyticsService>());
        container.Bind<Network::ApiRequestService>().FromInstance(api);
        container.BindInterfacesTo<BuilderNetworkService>().AsSingle();
        container.ResolveRoots();
        container.Initialize();
        builder = container.Resolve<IBuilderNetworkService>();
    }
    // Runs before the members and the base fixture are torn down, so the container is disposed
    // while the server and the request service it was given still exist.
    ~BuilderNetworkServiceTest() override { container.Dispose(); }

    // The reply of a call as the part the test looks at.
    template <class T, class F>
    static Task<std::string> Read(Task<T> call, F describe) {
        // The task and the callable are taken by value, so both live in the coroutine frame across
        // this await, after the lambda that started the call has returned. Turning each response
        // type into a string lets one table hold them all.
        auto reply = co_await call;
        co_return describe(reply);
    }

    Platform::Di::DiContainer container;
    std::shared_ptr<IBuilderNetworkService> builder;
};

TEST_F(BuilderNetworkServiceTest, EachCallGoesToItsResourceWithItsBody) {
    // body is compared literally with what the server received, so the order of keys matters.
    // reply is the text made by the call's describe function, not the raw body of the response.
    struct Case {
        const char* name;
        const char* method;
        const char* path;
        const char* body;
        std::function<Task<std::string>(IBuilderNetworkService&)> call;
        const char* reply;
    };
    const std::vector<Case> cases = {
        {"data", "GET", "/api/builder", "",
         [](IBuilderNetworkService& s) {
             return Read(s.GetDataAsync({}), [](const GetBuilderDataResponse& r) {
                 return r.Config->Locations()[0]->Id() + " " + r.State->ActiveLocation->Id;
             });
         },
         "forest forest"},
        {"full reset", "PUT", "/api/builder", "{}",
         [](IBuilderNetworkService& s) {
             // With no location id given, the key is left out of the body, which becomes {} and
             // not a null locationId.
             return Read(s.ResetStateAsync({}, {}),
                         [](const ResetBuilderStateResponse& r) { return r.State->ActiveLocation->Id; });
         },
         "lake"},
        {"reset to a location", "PUT", "/api/builder", R"({"locationId":"lake"})",
         [](IBuilderNetworkService& s) {
             return Read(s.ResetStateAsync({std::string("lake")}, {}),
                         [](const ResetBuilderStateResponse& r) { return Platform::Json::Serialize(*r.State); });
         },
         State},
        {"block", "PATCH", "/api/builder/block", R"({"locationId":"forest","milestoneId":"camp","blockId":"tent"})",
         [](IBuilderNetworkService& s) {
             return Read(s.CompleteBlockAsync({"forest", "camp", "tent"}, {}), [](const CompleteBlockResponse& r) {
                 // Reads one value from each part of the reply: the location forest and the 5
                 // stars of the balance in Built give "forest 5".
                 return r.ActiveLocation->Id + " " +
                        std::to_string(r.Balance->CurrencyStates.at(Balance::CurrencyType::Star).Value());
             });
         },
         "forest 5"},
        {"collect", "PATCH", "/api/builder/location", R"({"locationId":"forest"})",
         [](IBuilderNetworkService& s) {
             return Read(s.CollectLocationRewardsAsync({"forest"}, {}), [](const CollectLocationRewardsResponse& r) {
                 return r.ActiveLocation->Id + " " + r.Inventory->Items[0]->Id() + " " +
                        std::to_string(r.Balance->CurrencyStates.at(Balance::CurrencyType::Star).Value());
             });
         },
         "lake bomb 105"},
    };
    // Fetching and resetting share one path, so the route tells them apart by method. The two
    // PATCH paths are used once each and get a single scripted reply.
    server.Route("/api/builder", [](const Platform::Testing::LoopbackHttpServer::Request& request) {
        return Reply{.body = request.method == "GET" ? Data : State};
    });
    server.Script("/api/builder/block", {Reply{.body = Built}});
    server.Script("/api/builder/location", {Reply{.body = Collected}});
    for (const auto& c : cases) {
        // The count before the call shows that each case sends exactly one request, which also
        // makes the last recorded request the one that belongs to this case.
        const auto before = server.RequestCount();
        auto task = c.call(*builder);
        RunUntilDone(task);
        ASSERT_TRUE(task.IsCompletedSuccessfully()) << c.name;
        EXPECT_EQ(task.Result(), c.reply) << c.name;
        ASSERT_EQ(server.RequestCount(), before + 1) << c.name;
        const auto request = server.Requests().back();
        EXPECT_EQ(request.method, c.method) << c.name;
        EXPECT_EQ(request.path, c.path) << c.name;
        EXPECT_EQ(request.body, c.body) << c.name;
    }
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(BuilderNetworkServiceTest, DataAndResetsMustCarryABuilderSoAnEmptyOrUnreadableReplyIsSentAgain) {
    // A configuration with a repeated id cannot be read at all, so it never reaches the game half-made.
    constexpr const char* Repeated = R"({"config":{"locations":[{"id":"forest"},{"id":"forest"}]},"state":{}})";
    server.Script("/api/builder", {Reply{.body = ""}, Reply{.body = Repeated}, Reply{.body = Data}});
    // The empty and the unreadable reply each bring a dialog and another send, so the third reply
    // succeeds after two dialogs. The reset below adds one of each: 3 dialogs, and 3 + 2 = 5
    // requests.
    auto data = builder->GetDataAsync({});
    RunUntilDone(data);
    ASSERT_TRUE(data.IsCompletedSuccessfully());
    EXPECT_EQ(data.Result().Config->Locations().size(), 1u);
    EXPECT_EQ(dialogs.size(), 2u);

    server.Script("/api/builder", {Reply{.body = ""}, Reply{.body = State}});
    auto reset = builder->ResetStateAsync({}, {});
    RunUntilDone(reset);
    ASSERT_TRUE(reset.IsCompletedSuccessfully());
    EXPECT_EQ(reset.Result().State->ActiveLocation->Id, "lake");
    EXPECT_EQ(dialogs.size(), 3u);
    EXPECT_EQ(server.RequestsTo("/api/builder").size(), 5u);
}

// For these two calls an empty body is a success whose parts are unset, so a caller has to check
// the location, balance and inventory before using them. Two requests for two calls show that
// neither was sent again.
TEST_F(BuilderNetworkServiceTest, AnEmptyReplyToAPurchaseOrACollectChangesNothing) {
    server.Script("/api/builder/block", {Reply{.body = ""}});
    server.Script("/api/builder/location", {Reply{.body = ""}});
    auto block = builder->CompleteBlockAsync({"forest", "camp", "tent"}, {});
    auto collect = builder->CollectLocationRewardsAsync({"forest"}, {});
    RunUntilDone(block);
    RunUntilDone(collect);
    ASSERT_TRUE(block.IsCompletedSuccessfully());
    ASSERT_TRUE(collect.IsCompletedSuccessfully());
    EXPECT_EQ(block.Result().ActiveLocation, nullptr);
    EXPECT_FALSE(block.Result().Balance);
    EXPECT_EQ(collect.Result().ActiveLocation, nullptr);
    EXPECT_FALSE(collect.Result().Inventory);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(server.RequestCount(), 2u);
}

TEST_F(BuilderNetworkServiceTest, AFailedPurchaseIsSentAgainAfterItsDialogUntilTheCallersTokenEndsIt) {
    // Every transport attempt of the first send fails; its dialog is followed by a second send.
    std::vector<Reply> replies(Network::HttpRequestService::MaxRetriesCount, Reply{.status = 500});
    // With N as the retry limit, the script holds N failures and then one success. The first send
    // uses up the N failures and raises the single dialog, and the second send meets the good
    // reply at its first attempt.
    replies.push_back(Reply{.body = Built});
    server.Script("/api/builder/block", replies);
    auto block = builder->CompleteBlockAsync({"forest", "camp", "tent"}, {});
    RunUntilDone(block);
    ASSERT_TRUE(block.IsCompletedSuccessfully());
    EXPECT_EQ(dialogs.size(), 1u);

    // The delay keeps the reply outstanding while the token is cancelled; an immediate reply could
    // complete the call first.
    server.Script("/api/builder/location", {Reply{.body = Collected, .delayMilliseconds = 300}});
    Platform::Tasks::CancellationTokenSource source;
    auto collect = builder->CollectLocationRewardsAsync({"forest"}, source.Token());
    Step(Tick);
    source.Cancel();
    // Checked right after Cancel without another step, so the cancellation has to end the task at
    // once. The dialog count stays at 1, which is the one from the purchase above.
    EXPECT_TRUE(collect.IsCanceled());
    EXPECT_EQ(dialogs.size(), 1u);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Builder::Testing
