/*
 * Sends profile calls through a container-built IUserNetworkService and inspects the requests that
 * arrive at a local test server. Deleting a player is a real request: a reply is scripted for the
 * expected path, the task is run until done, and then the result and the last recorded request are
 * compared. A missing player id and a profile update must both leave the server's request count at
 * zero.
 */
#include "flow/user/UserNetworkService.h"

#include "platform/core/Exceptions.h"
#include "platform/di/DiContainer.h"
#include "platform/json/JsonBinding.h"
#include "presentation/dialogs/IDialogService.h"
#include "tests/flow/network/NetworkTestFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::User {
namespace {

using Network::Testing::Reply;

// The profile's network service as the user installer binds it in production, against the loopback server.
class UserNetworkServiceTest : public Network::Testing::NetworkTest {
protected:
    // The network bindings have to be in the container before the roots are resolved, because the
    // service is built from them.
    UserNetworkServiceTest() {
        BindNetworkDependencies(container);
        container.BindInterfacesTo<UserNetworkService>().AsSingle();
        container.ResolveRoots();
        container.Initialize();
        user = container.Resolve<IUserNetworkService>();
    }
    ~UserNetworkServiceTest() override { container.Dispose(); }

    Platform::Di::DiContainer container;
    std::shared_ptr<IUserNetworkService> user;
};

TEST_F(UserNetworkServiceTest, DeletesThePlayerAsOnePathSegment) {
    struct Case {
        const char* id;
        const char* path;
    };
    // The id must not change the shape of the path. A slash becomes %2F, so "../inventory" stays
    // one segment, and "?" and "#" cannot start a query or fragment. A lone ".." has its dots
    // encoded too, since URL handling would otherwise remove it as a step up. "ü" is escaped as
    // its two UTF-8 bytes, C3 and BC.
    const std::vector<Case> cases = {
        {"p-17", "/api/player/p-17"},
        {"../inventory", "/api/player/..%2Finventory"},
        {"p?all=1#x", "/api/player/p%3Fall%3D1%23x"},
        {"..", "/api/player/%2E%2E"},
        {"ü 1", "/api/player/%C3%BC%201"},
    };
    for (const auto& c : cases) {
        server.Script(c.path, {Reply{.body = R"({"status":"deleted"})"}});
        auto task = user->DeleteUserAsync(std::string(c.id), {});
        RunUntilDone(task);
        ASSERT_TRUE(task.IsCompletedSuccessfully()) << c.id;
        // The result is optional and is dereferenced next, so an empty one has to stop the test
        // here.
        ASSERT_TRUE(task.Result()) << c.id;
        EXPECT_EQ(task.Result()->Status, "deleted");
        const auto request = server.Requests().back();
        EXPECT_EQ(request.method, "DELETE");
        EXPECT_EQ(request.path, c.path);
        EXPECT_EQ(request.body, "");
        // The content type is sent even though the body is empty.
        EXPECT_TRUE(request.HasHeader("content-type"));
    }

    // An answer without a body is fine: the reply is not used.
    server.Script("/api/player/quiet", {Reply{.status = 204}});
    auto quiet = user->DeleteUserAsync(std::string("quiet"), {});
    RunUntilDone(quiet);
    ASSERT_TRUE(quiet.IsCompletedSuccessfully());
    EXPECT_FALSE(quiet.Result());
}

TEST_F(UserNetworkServiceTest, WithoutAPlayerIdNothingIsSent) {
    // An absent id and an empty one are treated alike: the task fails with an argument error
    // before any request. An empty id would otherwise leave the path without a player segment.
    for (const auto& id : {std::optional<std::string>(), std::optional<std::string>("")}) {
        auto task = user->DeleteUserAsync(id, {});
        EXPECT_TRUE(FailedWith<Platform::Core::ArgumentException>(task));
    }
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(UserNetworkServiceTest, TheProfileItselfStaysOffline) {
    UpdateProfileRequest request;
    request.Profile.insert_or_assign("coins", ProfileValue::Of(3));
    auto task = user->UpdateProfileAsync(request);
    // The task is complete without being run, as no network is involved; the result simply carries
    // the given profile back, here coins = 3.
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    ASSERT_TRUE(task.Result().Profile);
    EXPECT_EQ(task.Result().Profile->at("coins").As<int>(), 3);
    EXPECT_EQ(server.RequestCount(), 0u);
}

} // namespace
} // namespace Quillmoor::Fablegrove::User
