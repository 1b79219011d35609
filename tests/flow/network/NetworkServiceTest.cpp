/*
 * Runs a small feature service against the loopback server, from injection through a decoded reply
 * to cancellation. The container supplies the fixture's own API client to the service, and
 * disposing the container must cancel a request that is still waiting.
 */
#include "flow/network/ANetworkService.h"
#include "platform/di/DiContainer.h"
#include "platform/json/JsonBinding.h"
#include "presentation/dialogs/IDialogService.h"
#include "tests/flow/network/NetworkTestFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace Quillmoor::Fablegrove::Network::Testing {
namespace {

// A feature's real network service in its usual shape: one resource, its calls tied to the service's life.
class BookNetworkService final : public ANetworkService {
public:
    // The id is encoded before it joins the path, so "b 1" is requested as books/b%201, the path
    // the test scripts. CancelWithService ties the request to this service, so disposing the
    // service cancels it.
    Platform::Tasks::Task<std::optional<Book>> GetBookAsync(const std::string& id) {
        return ApiRequestService()->SendApiRequestAsync<Book>("books/" + IApiRequestService::EncodeId(id),
                                                              CancelWithService(), HttpMethod::Get);
    }
};

using NetworkServiceTest = NetworkTest;

TEST_F(NetworkServiceTest, ReachesTheGameServerThroughTheInjectedClient) {
    server.Script("/api/books/b%201", {Reply{.body = R"({"id":"b 1","pages":4})"}});
    Platform::Di::DiContainer container;
    // The dependencies are bound before ResolveRoots, which may create the service that needs
    // them.
    BindNetworkDependencies(container);
    container.Bind<BookNetworkService, Platform::Di::IInitializable, Platform::Di::IDisposable>()
        .To<BookNetworkService>()
        .AsSingle();
    container.ResolveRoots();
    container.Initialize();
    auto books = container.Resolve<BookNetworkService>();

    auto task = books->GetBookAsync("b 1");
    RunUntilDone(task);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result()->Pages, 4);

    // Disposal ends what is still in flight.
    server.Script("/api/books/slow", {Reply{.body = "{}", .delayMilliseconds = 300}});
    // The scripted reply is held back for 300 ms, so the request is still open when the container
    // is disposed. The task must be cancelled at once, without another frame.
    auto pending = books->GetBookAsync("slow");
    container.Dispose();
    EXPECT_TRUE(pending.IsCanceled());
}

} // namespace
} // namespace Quillmoor::Fablegrove::Network::Testing
