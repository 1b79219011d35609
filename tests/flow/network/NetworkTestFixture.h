/*
 * Gives network tests a real client stack that talks to a loopback server under a stepped clock.
 * The constructor fixes reachability, jitter and the API endpoint, then wires the HTTP client, the
 * orchestration service and the API client, in that order because the last takes the other two.
 * Tests script replies on the server, start a request and advance it with RunUntil, which
 * alternates between waiting on sockets and stepping frames. Restarts and error dialogs are
 * recorded in fields for the test to check.
 */
#pragma once

#include "flow/environment/EnvironmentConfig.h"
#include "flow/network/ApiRequestService.h"
#include "flow/network/HttpRequestService.h"
#include "flow/orchestration/OrchestrationService.h"
#include "framework/common/extensions/ExpBackoffTools.h"
#include "framework/common/storage/DefaultJsonSerializer.h"
#include "framework/common/storage/LocalStorage.h"
#include "platform/di/DiContainer.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"
#include "presentation/dialogs/IDialogService.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempDataFolder.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Network::Testing {

using Reply = Platform::Testing::LoopbackHttpServer::Reply;
using ServerRequest = Platform::Testing::LoopbackHttpServer::Request;

// A real HttpRequestService and ApiRequestService against a loopback server; the backoff jitter is 0 so
// waits are exact, the device is online unless a test says otherwise, and error dialogs are recorded.
class NetworkTest : public Platform::Testing::EngineTest {
protected:
    // Seconds of game time per frame in RunUntil. A wait of one second therefore takes 20 frames.
    static constexpr double Tick = 0.05;

    // The reachability, jitter and endpoint settings are static, so they are put in place before
    // the services that rely on them are built.
    NetworkTest() {
        Platform::Net::SetInternetReachabilityOverride(
            Platform::Net::NetworkReachability::ReachableViaLocalAreaNetwork);
        Common::ExpBackoffTools::SetJitterSource([](int, int) { return 0; });
        Environment::EnvironmentSettings settings;
        // The address comes from the running server, which is a member and so already exists when
        // this body runs.
        settings.ApiEndpoint = server.Url("/api/");
        Environment::EnvironmentConfig::Apply(settings);

        http = std::make_shared<HttpRequestService>(std::make_shared<Common::IJsonSerializer>(), client);
        // The scene loader finishes at once and loads nothing, so a restart can run without any
        // scene.
        orchestration = std::make_shared<Orchestration::OrchestrationService>(
            [](const std::string&) { return Platform::Tasks::CompletedTask(); });
        orchestration->Inject(std::make_shared<Fablegrove::Testing::FakeAnalyticsService>());
        orchestration->Initialize();
        restartSubscription = orchestration->BootstrapRestartAsync.Subscribe([this] {
            ++restarts;
            return Platform::Tasks::CompletedTask();
        });
        // The endpoint is passed as a function rather than a string. The second argument is null
        // because the presenter set below takes over the error dialogs.
        api = std::make_shared<ApiRequestService>(http, nullptr, orchestration,
                                                  &Environment::EnvironmentConfig::ApiEndpoint);
        api->AService::Inject(std::make_shared<Fablegrove::Testing::FakeAnalyticsService>());
        api->Initialize();
        // A dialog without a description is recorded as "<default>". With holdDialogs set, the
        // returned task stays open until the test completes openDialog, which models a dialog the
        // player hasn't closed yet.
        api->SetErrorDialogPresenter([this](std::optional<std::string> description) {
            dialogs.push_back(description.value_or("<default>"));
            if (holdDialogs) {
                openDialog.emplace();
                return openDialog->Task();
            }
            return Platform::Tasks::CompletedTask();
        });
    }

    // The API client goes first because it was built on the orchestration service. The static
    // overrides are then cleared so they don't carry over into the next test in the same process.
    ~NetworkTest() override {
        api->Dispose();
        orchestration->Dispose();
        Platform::Net::SetInternetReachabilityOverride(std::nullopt);
        Common::ExpBackoffTools::SetJitterSource({});
    }

    // What network services and offline twins are made with: the analytics, this game-server client (by
    // class and interface), this HTTP client, the JSON serializer and the local storage.
    void BindNetworkDependencies(Platform::Di::DiContainer& container) {
        container.Bind<Analytics::IAnalyticsService>().FromInstance(
            std::make_shared<Fablegrove::Testing::FakeAnalyticsService>());
        // Binds the fixture's own instances, so requests from services in the container go to the
        // same loopback server and their dialogs and restarts land in the same fields.
        container.Bind<ApiRequestService>().FromInstance(api);
        container.Bind<IApiRequestService>().FromInstance(api);
        container.Bind<IHttpRequestService>().FromInstance(http);
        container.BindInterfacesTo<Common::DefaultJsonSerializer>().AsSingle();
        container.BindInterfacesTo<Common::LocalStorage>().AsSingle();
    }

    void Offline() { Platform::Net::SetInternetReachabilityOverride(Platform::Net::NetworkReachability::NotReachable); }

    // Frames of Tick seconds until `done` holds, waiting on the sockets in between; bounded in frames and
    // in wall-clock time.
    template <class F>
    bool RunUntil(F done, int maxFrames = 4000) {
        // Game time and real time are limited separately: 4000 frames of 0.05 s are 200 s of game
        // time, while the wall clock allows 20 s.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (int i = 0; i < maxFrames && !done() && std::chrono::steady_clock::now() < deadline; ++i) {
            // Waits on the sockets only while a request is in flight, so game time doesn't run far
            // ahead of the server. With none in flight, a backoff passes as fast as frames can be
            // stepped.
            client->WaitForActivity(client->InFlightCount() > 0 ? 20 : 0);
            Step(Tick);
        }
        // Asks once more, so a condition met by the very last frame still counts.
        return done();
    }
    // A failed ASSERT returns from this helper but not from the test that called it, so the caller
    // still has to check the task's outcome.
    template <class T>
    void RunUntilDone(const Platform::Tasks::Task<T>& task) {
        ASSERT_TRUE(RunUntil([&] { return task.IsCompleted(); })) << "did not finish";
    }

    // False for a task that succeeded, was cancelled or failed with an unrelated type. Exceptions
    // derived from E match too, since the catch is by reference.
    template <class E, class T>
    static bool FailedWith(const Platform::Tasks::Task<T>& task) {
        if (!task.IsFaulted()) {
            return false;
        }
        try {
            std::rethrow_exception(task.Exception());
        } catch (const E&) {
            return true;
        } catch (...) {
            return false;
        }
    }

    Platform::Testing::TempDataFolder dataFolder;
    Platform::Testing::LoopbackHttpServer server;
    std::shared_ptr<Platform::Net::HttpClient> client = std::make_shared<Platform::Net::HttpClient>();
    std::shared_ptr<HttpRequestService> http;
    std::shared_ptr<Orchestration::OrchestrationService> orchestration;
    std::shared_ptr<ApiRequestService> api;
    Platform::Core::Subscription restartSubscription;
    int restarts = 0;
    std::vector<std::string> dialogs;
    bool holdDialogs = false;
    // Filled when a dialog is shown while holdDialogs is set, and replaced by each later held
    // dialog.
    std::optional<Platform::Tasks::TaskCompletionSource<>> openDialog;
};

// Sample record for the tests, read from keys in lower case such as {"id":"b 1","pages":4}.
struct Book {
    std::string Id;
    int Pages = 0;
    FG_JSON_FIELDS(Book, FG_FIELD(Id), FG_FIELD(Pages))
};

} // namespace Quillmoor::Fablegrove::Network::Testing
