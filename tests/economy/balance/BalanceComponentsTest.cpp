/*
 * Runs the balance installer in two settings. The first fixture starts a project context from
 * templates and checks the bindings and the shortage dialog. The second installs into a bare
 * container, logs in a small balance and presses the debug panel's rows, whose requests go to a
 * loopback server and whose replies are merged into the model. Dialogs and requests need several
 * frames, so the tests step or run the loop before they look at results.
 */
#include "economy/balance/BalanceModel.h"
#include "economy/balance/BalanceMonoInstaller.h"
#include "economy/balance/BalanceService.h"
#include "economy/balance/BalanceServiceDebugger.h"
#include "economy/balance/IBalanceModel.h"
#include "economy/balance/IBalanceService.h"
#include "economy/balance/NotEnoughCurrencyDialogView.h"
#include "framework/common/bases/CommonMonoInstaller.h"
#include "framework/common/storage/JsonTools.h"
#include "framework/customtime/CustomTimeMonoInstaller.h"
#include "platform/assets/Addressables.h"
#include "platform/debugpanel/DebugPanel.h"
#include "platform/di/Context.h"
#include "platform/di/DiContainer.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "platform/render/Text.h"
#include "presentation/dialogs/DialogMonoInstaller.h"
#include "presentation/dialogs/DialogTextView.h"
#include "presentation/dialogs/IDialogService.h"
#include "tests/economy/balance/BalanceTestSupport.h"
#include "tests/flow/network/NetworkTestFixture.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/framework/fakes/FakeGameClock.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Balance::Testing {
namespace {

using namespace Platform::Engine;
using Network::Testing::Reply;
using Platform::DebugPanel::DebugPanel;
using Platform::DebugPanel::OptionValue;

// BalanceModel takes an analytics service by injection, so the context needs a binding for one.
class AnalyticsInstaller final : public Platform::Di::Installer {
public:
    void InstallBindings(Platform::Di::DiContainer& container) override {
        container.Bind<Analytics::IAnalyticsService>().FromInstance(
            std::make_shared<Fablegrove::Testing::FakeAnalyticsService>());
    }
};

// A project context with the game clock, dialogs and the balance installer; the shortage dialog's template
// has a text part.
class BalanceInstallerTest : public ClockTest {
protected:
    BalanceInstallerTest() {
        // Registering comes first: the runtime started further down builds the project context
        // from this factory, so adding it later would be too late.
        Templates::Register("ProjectContext", [] {
            auto root = GameObject::CreateDetached("ProjectContext");
            root->AddComponent<Platform::Di::ProjectContext>().Installers.push_back(
                std::make_shared<AnalyticsInstaller>());
            root->AddComponent<Common::CommonMonoInstaller>();
            root->AddComponent<CustomTime::CustomTimeMonoInstaller>();
            auto& dialogs = root->AddComponent<Dialogs::DialogMonoInstaller>();
            dialogs.Config.TopRoot = &GameObject::Create("TopRoot", *root).GetTransform();
            dialogs.Config.TopOverlayRoot = &GameObject::Create("TopOverlayRoot", *root).GetTransform();
            root->AddComponent<BalanceMonoInstaller>();
            return root;
        });
        Templates::Register("NotEnoughCurrency", [] {
            auto root = GameObject::CreateDetached("NotEnoughCurrency");
            root->AddComponent<CanvasGroup>();
            auto& texts = root->AddComponent<Dialogs::DialogTextView>();
            auto& label = GameObject::Create("Description", *root).AddComponent<Platform::Render::Text>();
            // This text differs from what the dialog test expects, so that test fails if the view
            // does not overwrite it.
            label.Value = "Template text";
            texts.DescriptionLabel = &label;
            root->AddComponent<NotEnoughCurrencyDialogView>();
            return root;
        });
        // The address and the template have different names. Dialogs are looked up by the address,
        // which this entry leads to the template registered above.
        Platform::Assets::Addressables::Catalogue().RegisterEngineTemplate("NotEnoughCurrencyDialog",
                                                                           "NotEnoughCurrency");
        runtime.emplace(engine);
        SceneManager::RegisterScene("Test", [](Scene&) {});
        SceneManager::LoadScene("Test");
    }
    ~BalanceInstallerTest() override {
        // The context goes down before the static serializer is cleared, so nothing in it is left
        // running without one and the next test starts with none set.
        runtime.reset();
        Common::JsonTools::SetJsonSerializer(nullptr);
    }

    Platform::Di::DiContainer& Project() { return runtime->ProjectContainer(); }

    // Optional so that it can start after the templates are registered and end before the
    // serializer is cleared.
    std::optional<Platform::Di::ContextRuntime> runtime;
};

TEST_F(BalanceInstallerTest, OneModelAndOneServiceUnderTheirInterfacesAndClasses) {
    auto model = Project().Resolve<BalanceModel>();
    auto service = Project().Resolve<BalanceService>();
    // The cast comes before the comparison because an interface may sit at a different address
    // inside the object than the class itself.
    EXPECT_EQ(Project().Resolve<IBalanceModel>().get(), static_cast<IBalanceModel*>(model.get()));
    EXPECT_EQ(Project().Resolve<IBalanceService>().get(), static_cast<IBalanceService*>(service.get()));

    // The service works on that model.
    model->SetBalanceConfig({});
    // Adjusting throws while the model has no states, and the empty configuration above is enough
    // to create them. Token then goes from 0 to 4.
    service->AdjustCurrencyValue(CurrencyType::Token, 4);
    EXPECT_EQ(Project().Resolve<IBalanceModel>()->GetCurrencyValue(CurrencyType::Token), 4);
}

TEST_F(BalanceInstallerTest, TheShortageDialogNamesTheCurrency) {
    auto dialogs = Project().Resolve<Dialogs::IDialogService>();
    auto handle = dialogs->ShowDialog<NotEnoughCurrencyDialogView>(CurrencyType::Dust);
    ASSERT_NE(handle, nullptr) << "registered under its address";
    StepFrames(3);
    ASSERT_NE(handle->Instance(), nullptr);
    EXPECT_EQ(handle->Instance()->DialogData(), CurrencyType::Dust);
    EXPECT_EQ(handle->Instance()->GetDialogTextView()->Description(), "Not enough Dust");
}

// The debugger on a real API client against a loopback server, with a logged-in balance; the clock stands
// at Start.
class BalanceDebuggerTest : public Network::Testing::NetworkTest {
protected:
    BalanceDebuggerTest() {
        // The debugger puts its rows into this panel, so the panel has to exist before the
        // component is created.
        DebugPanel::Create();
        container.Bind<CustomTime::API::IGameClock>().FromInstance(
            std::make_shared<Fablegrove::Testing::FakeGameClock>(Start));
        BindNetworkDependencies(container);
        container.Bind<Platform::Di::Instantiator>().FromInstance(std::make_shared<Platform::Di::Instantiator>(container));
        BalanceMonoInstaller::Install(container);
        container.ResolveRoots();
        container.Initialize();
        model = container.Resolve<BalanceModel>();
        // The order of a log-in: the configuration creates the states, then the balance is merged
        // with force. Hard ends up at 5, the value that a cancelled request must later leave
        // alone.
        model->SetBalanceConfig({{CurrencyType::Energy, Config(TwoMinutes, 50)}});
        BalanceState balance;
        balance.UpdateTime = Start;
        CurrencyState hard;
        hard.SetValue(5);
        balance.CurrencyStates.emplace(CurrencyType::Hard, hard);
        model->UpdateBalanceState(balance, true);

        auto& object = GameObject::Create("Debug");
        Platform::Di::Instantiator(container).InstantiateComponent<BalanceServiceDebugger>(object);
        Step();
    }
    ~BalanceDebuggerTest() override {
        DebugPanel::Destroy();
        container.Dispose();
    }

    // Gives null when the panel has no such row, which is how OptionsInOrder sees that the rows
    // went away with the component.
    static DebugPanel::OptionPtr Row(const std::string& name) {
        return DebugPanel::Instance()->FindOption(name, "Balance");
    }
    // Serves requests whose reply leaves no trace in the model to wait for, such as one that
    // hangs. The count includes earlier requests to the address, so the second one is awaited with
    // 2.
    bool RunUntilRequests(std::size_t count) {
        return RunUntil([&] { return server.RequestsTo("/api/balance").size() >= count; });
    }

    Platform::Testing::LogCapture log;
    Platform::Di::DiContainer container;
    std::shared_ptr<BalanceModel> model;
};

TEST_F(BalanceDebuggerTest, OptionsInOrder) {
    std::vector<std::string> names;
    for (const auto& option : DebugPanel::Instance()->Options()) {
        if (option->Category() == "Balance") {
            names.push_back(option->Name() + "@" + std::to_string(option->SortPriority()));
        }
    }
    // Three rows share priority 0, so their order among themselves does not come from the
    // priority. The currencies count up from 0 in their own order.
    EXPECT_EQ(names, (std::vector<std::string>{"ResetBalance@0", "Adjust by value@0", "Adjust Energy@0",
                                               "Adjust Hard@1", "Adjust Star@2", "Adjust Token@3", "Adjust Dust@4"}));
    EXPECT_EQ(std::get<int>(Row("Adjust by value")->GetValue()), 10);

    Destroy(*GameObject::Find("Debug"));
    Step();
    EXPECT_EQ(Row("ResetBalance"), nullptr);
}

TEST_F(BalanceDebuggerTest, ResetPutsWithoutABodyAndMergesTheReply) {
    // The reply's time is five seconds after Start, newer than the local states, so the merge
    // takes it. Energy's charge begins at Start, where the clock still stands, so nothing is
    // refilled and 30 stays 30.
    server.Script(
        "/api/balance",
        {Reply{.body = R"({"updateTime":"2026-03-01T12:00:05Z","currencyStates":{)"
                       R"("Energy":{"value":30,"lastChargeTime":"2026-03-01T12:00:00Z"},"Hard":{"value":0}}})"}});
    Row("ResetBalance")->Invoke();
    ASSERT_TRUE(RunUntil([&] { return model->GetCurrencyValue(CurrencyType::Energy) == 30; }));

    const auto requests = server.RequestsTo("/api/balance");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "PUT");
    EXPECT_EQ(requests[0].body, "");
    EXPECT_EQ(model->GetCurrencyValue(CurrencyType::Hard), 0);
    EXPECT_EQ(model->CurrencyStates()->at(CurrencyType::Energy).UpdateTime(), Start.AddSeconds(5));
}

TEST_F(BalanceDebuggerTest, AdjustPostsTheCurrencyAndTheAmount) {
    server.Script("/api/balance", {Reply{.body = R"({"updateTime":"2026-03-01T12:00:05Z","currencyStates":{)"
                                                 R"("Hard":{"value":30}}})"}});
    // The amount is read when a currency row is pressed, so it has to be set first.
    ASSERT_TRUE(Row("Adjust by value")->TrySetValue(OptionValue(25)));
    Row("Adjust Hard")->Invoke();
    ASSERT_TRUE(RunUntil([&] { return model->GetCurrencyValue(CurrencyType::Hard) == 30; }));

    Row("Adjust by value")->TrySetValue(OptionValue(-3));
    Row("Adjust Dust")->Invoke();
    ASSERT_TRUE(RunUntilRequests(2));
    const auto requests = server.RequestsTo("/api/balance");
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, R"({"type":"hard","value":25})");
    EXPECT_EQ(requests[1].body, R"({"type":"dust","value":-3})");
}

TEST_F(BalanceDebuggerTest, AServerThatKeepsFailingIsAskedAgainUntilItAnswers) {
    // As many failures as MaxRetriesCount, then a good reply. One dialog comes up on the way, and
    // the single press still ends with Hard at 1.
    std::vector<Reply> replies(Network::HttpRequestService::MaxRetriesCount, Reply{.status = 500});
    replies.push_back(Reply{.body = R"({"updateTime":"2026-03-01T12:00:05Z","currencyStates":{"Hard":{"value":1}}})"});
    server.Script("/api/balance", replies);
    Row("ResetBalance")->Invoke();
    ASSERT_TRUE(RunUntil([&] { return model->GetCurrencyValue(CurrencyType::Hard) == 1; }));
    EXPECT_EQ(dialogs.size(), 1u);
}

TEST_F(BalanceDebuggerTest, DestroyingTheComponentCancelsItsRequestQuietly) {
    // A hanging reply keeps the request open. Waiting for its arrival makes sure that the destroy
    // hits a request under way and not one still to be sent.
    server.Script("/api/balance", {Reply{.fault = Platform::Testing::LoopbackHttpServer::Fault::Hang}});
    Row("ResetBalance")->Invoke();
    ASSERT_TRUE(RunUntilRequests(1));
    Destroy(*GameObject::Find("Debug"));
    StepFrames(3);
    // Stopping the server ends the open connection. A request that was not cancelled would now
    // fail, and the extra frames give such an error time to be logged.
    server.Stop();
    StepFrames(3);
    EXPECT_EQ(model->GetCurrencyValue(CurrencyType::Hard), 5);
    EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Error), 0u);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Balance::Testing
