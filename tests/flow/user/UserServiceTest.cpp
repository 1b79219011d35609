/*
 * Exercises the user service on the installer's own bindings, with the real local storage and a
 * temporary data folder. Setting an attribute on the model's user makes the service push the whole
 * profile to the network service, which keeps it in a state file that the tests compare as exact
 * JSON text. Start disposes the previous container and builds a new one over the same folder, so
 * only stored data passes from one run to the next. After a Start the profile stays empty until
 * GetDataAsync has completed. The last test goes round the installer and gives the service a store
 * that refuses pushes.
 */
#include "flow/user/UserService.h"

#include "flow/network/HttpRequestService.h"
#include "flow/user/MockUserNetworkService.h"
#include "flow/user/UserInstaller.h"
#include "flow/user/UserModel.h"
#include "flow/user/UserNetworkService.h"
#include "flow/user/UserServiceDebugger.h"
#include "framework/common/storage/DefaultJsonSerializer.h"
#include "framework/common/storage/LocalStorage.h"
#include "platform/core/Exceptions.h"
#include "platform/debugpanel/DebugPanel.h"
#include "platform/di/DiContainer.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/GameObject.h"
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
#include <stdexcept>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::User {
namespace {

using Platform::Core::ConsoleLevel;
using Platform::DebugPanel::DebugPanel;
using Platform::Tasks::Task;
using Strings = std::vector<std::string>;

// The user installer in a container of its own per start of the game, as the project context makes it
// outside production (no game server).
class UserServiceTest : public Platform::Testing::EngineTest {
protected:
    UserServiceTest() { Start(); }
    // The panel is reached through a static Instance, so it would outlive the test that created
    // it. Destroy also runs after tests that never called Create.
    ~UserServiceTest() override {
        Stop();
        DebugPanel::Destroy();
    }

    // Tests also call this halfway through to play a restart of the game. The service and model
    // members are replaced, so a reference taken from Player() before the call belongs to the
    // previous run and must be fetched again.
    void Start() {
        Stop();
        container.emplace();
        auto& c = *container;
        c.Bind<Analytics::IAnalyticsService>().FromInstance(
            std::make_shared<Fablegrove::Testing::FakeAnalyticsService>());
        // Built on this very container, so each Start needs a new one.
        c.Bind<Platform::Di::Instantiator>().FromInstance(std::make_shared<Platform::Di::Instantiator>(c));
        c.BindInterfacesTo<Common::DefaultJsonSerializer>().AsSingle();
        c.BindInterfacesTo<Common::LocalStorage>().AsSingle();
        c.BindInterfacesTo<Network::HttpRequestService>().AsSingle();
        UserInstaller().InstallBindings(c);
        // The bindings are complete by now. The roots are resolved first and then initialised, and
        // the test's own handles are fetched from the running container last.
        c.ResolveRoots();
        c.Initialize();
        service = c.Resolve<UserService>();
        model = c.Resolve<UserModel>();
    }

    // The fixture's handles are dropped first, so they do not keep the service and model alive
    // past their container. Calling this with nothing started is fine: the constructor's Start
    // does so, and the empty optional skips the disposal.
    void Stop() {
        service.reset();
        model.reset();
        if (container) {
            container->Dispose();
            container.reset();
        }
    }

    // Goes through the current model on each call, so after a Start it yields the new run's user.
    Fablegrove::User::User& Player() const { return model->User(); }

    // Yields no value while the file has not been written, which is how a test tells "never saved"
    // from "saved empty".
    static std::optional<std::string> StateFile() { return Fablegrove::Testing::ReadStorageFile("UserNetworkService"); }

    // Start leaves this folder alone, which is what lets state survive a restart. Being declared
    // first, it is destroyed after the other members.
    Platform::Testing::TempDataFolder data;
    Platform::Testing::LogCapture log;
    std::optional<Platform::Di::DiContainer> container;
    std::shared_ptr<UserService> service;
    std::shared_ptr<UserModel> model;
};

TEST_F(UserServiceTest, TheInstallerBindsOneProfileServedFromTheStateFile) {
    // The cast turns the class pointer into the interface pointer before the addresses are
    // compared; equal addresses mean both bindings lead to one object.
    EXPECT_EQ(container->Resolve<IUserModel>().get(), static_cast<IUserModel*>(model.get()));
    auto network = container->Resolve<IUserNetworkService>();
    EXPECT_NE(std::dynamic_pointer_cast<UserNetworkService>(network), nullptr);
    // TryResolve answers null for a type without a binding, so the concrete class has to be
    // reached by the cast above.
    EXPECT_EQ(container->TryResolve<UserNetworkService>(), nullptr) << "bound under its interfaces only";
    EXPECT_EQ(container->Resolve<UserService>(), service);
}

TEST_F(UserServiceTest, StartedLocationsSurviveANewStartOfTheGame) {
    // The task is already complete when it is returned; no frame has to be stepped.
    ASSERT_TRUE(service->GetDataAsync().IsCompletedSuccessfully());
    EXPECT_EQ(Player().GetAttribute<Strings>("startedLocations", {}), Strings{}) << "a fresh install";
    EXPECT_FALSE(StateFile()) << "nothing is written before the first change";

    int profileChanges = 0;
    auto listening = Player().ProfileChanged.Subscribe([&] { ++profileChanges; });
    Player().SetAttribute("startedLocations", Strings{"farm", "mill"});
    EXPECT_EQ(profileChanges, 1) << "the push answers within the same frame";
    // The file is compared right after SetAttribute, so the write must have happened inside that
    // call. With no player id set, the text has no userId member at all.
    EXPECT_EQ(StateFile(), R"({"profile":{"startedLocations":["farm","mill"]}})");
    EXPECT_TRUE(log.Contains(R"(UpdateProfileRequest: {"profile":{"startedLocations":["farm","mill"]}})"));

    // The model in memory is gone after this, so the two locations can come back only from the
    // file.
    Start();
    EXPECT_FALSE(Player().HasAttribute("startedLocations")) << "empty until the profile is loaded";
    ASSERT_TRUE(service->GetDataAsync().IsCompletedSuccessfully());
    EXPECT_EQ(Player().GetAttribute<Strings>("startedLocations", {}), (Strings{"farm", "mill"}));
    // Start does not clear the log, so this covers both runs.
    EXPECT_EQ(log.Count(ConsoleLevel::Error), 0u);
}

TEST_F(UserServiceTest, ThePlayerIdComesFromTheLocalStorageAndCanBeCleared) {
    EXPECT_FALSE(Player().Id());
    // Written straight to storage under the service's key; the id is expected on the user after
    // the Start that follows.
    container->Resolve<Common::ILocalStorage>()->SetString(UserService::UserIdKey, "p-17");
    Start();
    EXPECT_EQ(Player().Id(), "p-17");

    // A push carries the id.
    Player().SetAttribute("coins", 3);
    EXPECT_TRUE(log.Contains(R"(UpdateProfileRequest: {"userId":"p-17","profile":{"coins":3}})"));

    // Removes the stored key and leaves the running user alone.
    service->ClearLocalUserId();
    EXPECT_FALSE(container->Resolve<Common::ILocalStorage>()->HasKey(UserService::UserIdKey));
    EXPECT_EQ(Player().Id(), "p-17") << "the id in memory stays";
}

TEST_F(UserServiceTest, TheDebugPanelResetsTheProfileAndShowsTheId) {
    // Gives the later reset something to remove.
    Player().SetAttribute("coins", 3);
    Player().SetId("p-17");
    DebugPanel::Create();
    // Created through the container's Instantiator, so the component can be given the services of
    // this run.
    auto& debugger = container->Resolve<Platform::Di::Instantiator>()->InstantiateComponent<UserServiceDebugger>(
        Platform::Engine::GameObject::Create("Debug"));
    // One frame passes before the options are read.
    Step();
    std::vector<std::string> names;
    for (const auto& option : DebugPanel::Instance()->Options()) {
        names.push_back(option->Category() + "/" + option->Name());
    }
    // The comparison fixes the order of the rows as well as their names.
    EXPECT_EQ(names, (Strings{"User/ResetState", "User/Id", "User/DeleteUser"}));

    // FindOption takes the name first and the category second, the reverse of the "User/Id" texts
    // built above.
    auto id = DebugPanel::Instance()->FindOption("Id", "User");
    EXPECT_EQ(id->GetValue(), Platform::DebugPanel::OptionValue(std::string("p-17")));
    id->TrySetValue(Platform::DebugPanel::OptionValue(std::string("someone-else")));
    EXPECT_EQ(Player().Id(), "p-17") << "writing the row changes nothing";

    // Subscribed after the coins were set, so the count of 1 belongs to the reset alone.
    int profileChanges = 0;
    auto listening = Player().ProfileChanged.Subscribe([&] { ++profileChanges; });
    DebugPanel::Instance()->FindOption("ResetState", "User")->Invoke();
    EXPECT_EQ(profileChanges, 1);
    EXPECT_FALSE(Player().HasAttribute("coins"));
    // A reset writes an empty profile; the file itself stays.
    EXPECT_EQ(StateFile(), R"({"profile":{}})");

    // Without the game server the deletion fails, and the failure is logged.
    log.Clear();
    // The log was cleared just before, so the one error counted below comes from this call.
    DebugPanel::Instance()->FindOption("DeleteUser", "User")->Invoke();
    EXPECT_EQ(log.Count(ConsoleLevel::Error), 1u);
    // The debugger's object goes, and a frame passes, while the container it was built from still
    // exists.
    Destroy(debugger.GetGameObject());
    Step();
}

TEST_F(UserServiceTest, ThePlainOfflineProfileCannotDeleteThePlayer) {
    // Made by the container without being bound in it, so the test calls Initialize and Dispose
    // itself.
    auto twin = container->Instantiate<MockUserNetworkService>();
    twin->Initialize();
    // A key of its own keeps this state apart from the "UserNetworkService" file.
    EXPECT_EQ(twin->StateStorageKey(), "MockUserNetworkService");
    // The call itself does not throw; the failure sits in the returned task and has to be rethrown
    // to check its type.
    auto task = twin->DeleteUserAsync("p-17", {});
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(std::rethrow_exception(task.Exception()), Platform::Core::NotImplementedException);
    twin->Dispose();
}

// A profile store that refuses every push.
class RefusingUserNetworkService final : public IUserNetworkService {
public:
    // A default response carries no profile, which the last part of the test below relies on.
    Task<GetUserDataResponse> GetDataAsync() override { return Platform::Tasks::FromResult(GetUserDataResponse{}); }
    Task<ResetUserStateResponse> ResetStateAsync() override {
        return Platform::Tasks::FromResult(ResetUserStateResponse{});
    }
    // Fails through the returned task, not by throwing from the call, so the service meets the
    // error where it looks at the task's outcome.
    Task<UpdateProfileResponse> UpdateProfileAsync(UpdateProfileRequest) override {
        return Task<UpdateProfileResponse>::FromException(std::make_exception_ptr(std::runtime_error("refused")));
    }
    Task<std::optional<DeleteUserResponse>> DeleteUserAsync(std::optional<std::string>,
                                                            Platform::Tasks::CancellationToken) override {
        return Platform::Tasks::FromResult(std::optional<DeleteUserResponse>());
    }
};

TEST_F(UserServiceTest, AFailedPushIsLoggedAndTheAttributeStaysSet) {
    // The service gets a new model, so the fixture's Player() is not involved; the local storage
    // is the container's own.
    auto pushes =
        std::make_shared<UserService>(std::make_shared<UserModel>(), std::make_shared<RefusingUserNetworkService>(),
                                      container->Resolve<Common::ILocalStorage>());
    // The container did not build this service, so the analytics dependency is handed over here,
    // ahead of Initialize. The qualified name picks the base class's Inject.
    pushes->AService::Inject(std::make_shared<Fablegrove::Testing::FakeAnalyticsService>());
    pushes->Initialize();
    // The push runs and fails inside this call. The error is logged and does not reach the caller,
    // and the value is not rolled back.
    pushes->User().SetAttribute("coins", 3);
    EXPECT_EQ(log.Count(ConsoleLevel::Error, "refused"), 1u);
    EXPECT_EQ(pushes->User().GetAttribute<int>("coins"), 3);

    // A reply without a profile leaves the profile as it was.
    ASSERT_TRUE(pushes->GetDataAsync().IsCompletedSuccessfully());
    // The load task succeeds all the same; the missing profile shows up in the log alone.
    EXPECT_EQ(log.Count(ConsoleLevel::Error, "Failed to update user profile"), 1u);
    EXPECT_EQ(pushes->User().GetAttribute<int>("coins"), 3);
    pushes->Dispose();
}

} // namespace
} // namespace Quillmoor::Fablegrove::User
