// The production start-up road, headless, against the local game server started as a process: the first
// scene, Bootstrap, the log-in, the loading and the lobby's home screen.
#include "app/GameSetup.h"
#include "board/merge/MergeModel.h"
#include "builder/builder/BuilderModel.h"
#include "builder/builder/ILocation.h"
#include "economy/balance/BalanceModel.h"
#include "economy/scenario/ScenarioService.h"
#include "economy/hud/BottomHudView.h"
#include "economy/hud/HudCurrencyView.h"
#include "economy/hud/HudModel.h"
#include "economy/hud/HudService.h"
#include "economy/hud/TopHudView.h"
#include "economy/reward/GenericRewardDialogView.h"
#include "economy/panels/DustPanelView.h"
#include "economy/panels/StarPanelView.h"
#include "economy/merge/MergeFieldView.h"
#include "economy/tutorial/TutorialService.h"
#include "board/merge/IMergeService.h"
#include "flow/orchestration/IOrchestrationService.h"
#include "platform/engine/Preferences.h"
#include "quests/tutorial/MergeItemsTutorialView.h"
#include "economy/balance/BalanceService.h"
#include "economy/purchase/PurchaseService.h"
#include "economy/store/StoreDialogView.h"
#include "flow/environment/EnvironmentConfig.h"
#include "flow/localnotification/LocalNotificationModel.h"
#include "flow/network/ApiRequestService.h"
#include "flow/orchestration/IOrchestrationModel.h"
#include "flow/orchestration/IRestartService.h"
#include "flow/user/UserModel.h"
#include "framework/common/extensions/ExpBackoffTools.h"
#include "platform/assets/Addressables.h"
#include "platform/debugpanel/DebugPanel.h"
#include "platform/di/Context.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/json/EnumNames.h"
#include "platform/engine/Screen.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/Text.h"
#include "platform/ui/Button.h"
#include "platform/render/TextureFiles.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/net/Reachability.h"
#include "presentation/dialogs/DialogTextView.h"
#include "presentation/dialogs/DialogView.h"
#include "presentation/loadingscreen/LoadingScreenService.h"
#include "economy/books/IBookModel.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempDataFolder.h"
#include "tests/tools/LocalServerProcess.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace Quillmoor::Fablegrove;
using Fablegrove::LocalServer::Testing::LocalServerProcess;
using Platform::Engine::GameObject;
using Orchestration::State;
using Strings = std::vector<std::string>;

namespace {

// The game as it starts, pointed at a server; the event stream's proxy refuses every connection.
class StartupRoadTest : public Platform::Testing::EngineTest {
protected:
    StartupRoadTest() {
        Platform::Net::SetInternetReachabilityOverride(Platform::Net::NetworkReachability::ReachableViaLocalAreaNetwork);
        Common::ExpBackoffTools::SetJitterSource([](int, int) { return 0; });
        // The assets the build carries, wherever the test runs from.
        Platform::Assets::Addressables::Catalogue().SetRootFolder(FG_BUILD_ASSETS_DIR);
    }
    ~StartupRoadTest() override {
        Common::ExpBackoffTools::SetJitterSource({});
        Platform::Net::SetInternetReachabilityOverride(std::nullopt);
    }

    void Start(const std::string& apiEndpoint) {
        Environment::EnvironmentSettings settings;
        settings.ApiEndpoint = apiEndpoint;
        settings.KafkaEndpoint = "http://127.0.0.1:9/topics/";
        Environment::EnvironmentConfig::Apply(settings);
        Fablegrove::App::RegisterTemplatesAndScenes();
        Platform::Engine::SceneManager::LoadScene(Fablegrove::App::StartScene);
        model = Project().Resolve<Orchestration::IOrchestrationModel>();
        transitions = model->StateTransitionComplete.Subscribe(
            [this] { states.emplace_back(Platform::Json::EnumToString(model->ActiveState())); });
    }

    Platform::Di::DiContainer& Project() { return contexts.ProjectContainer(); }

    // Draws the frames with the software renderer from now on, so a test can leave a picture in test-output.
    void RenderOffscreen() {
        renderer = Platform::Render::SdlRenderer::Offscreen(Platform::Engine::Screen::Width(),
                                                           Platform::Engine::Screen::Height());
        if (renderer) {
            rendering = std::make_unique<Platform::Render::RenderSystem>(*renderer);
        }
    }
    void SaveScreenshot(const std::string& name) {
        if (renderer) {
            std::filesystem::create_directories(FG_TEST_OUTPUT_DIR);
            EXPECT_TRUE(Platform::Render::SaveScreenshotPng(*renderer, std::string(FG_TEST_OUTPUT_DIR "/") + name));
        }
    }

    // Runs frames until `done`, closing the restart dialogs as a player would; the server answers on its own
    // clock, so each frame gives it a moment.
    template <class F>
    bool RunUntil(F done, std::chrono::seconds limit = std::chrono::seconds(30)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            Step(1.0 / 60.0);
            CloseDialogs();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    bool ReachHome() {
        return RunUntil([this] { return model->ActiveState() == State::Builder && !states.empty(); });
    }

    void CloseDialogs() {
        for (auto* view : Platform::Engine::FindObjectsOfType<Dialogs::DialogView>()) {
            if (view->GetGameObject().ActiveInHierarchy() && !closed.contains(view)) {
                closed.insert(view);
                dialogs.push_back(view->GetComponent<Dialogs::DialogTextView>()
                                      ? view->GetComponent<Dialogs::DialogTextView>()->Description().value_or("")
                                      : "");
                view->Close();
            }
        }
    }

    // The events the road itself sends, in order.
    Strings RoadEvents() const {
        static const std::set<std::string> road = {"SessionStart", "User", "AppLoading", "AppLoadFailed", "AppLoaded"};
        Strings names;
        const std::regex sent("SendEvent: name=([A-Za-z0-9.]+),");
        for (const auto& [level, text] : log.Lines()) {
            std::smatch match;
            if (std::regex_search(text, match, sent) && road.contains(match[1].str())) {
                names.push_back(match[1].str());
            }
        }
        return names;
    }

    Platform::Testing::LogCapture log;
    Platform::Testing::TempDataFolder data;
    Platform::Di::ContextRuntime contexts{engine};
    std::shared_ptr<Orchestration::IOrchestrationModel> model;
    Platform::Core::Subscription transitions;
    Strings states;
    Strings dialogs;
    std::set<Dialogs::DialogView*> closed;
    std::unique_ptr<Platform::Render::SdlRenderer> renderer;
    std::unique_ptr<Platform::Render::RenderSystem> rendering;
};

// The requests the server saw, as "METHOD /path STATUS".
// The requests in the order the server answered them: those under `only`, or without it all but the store's
// and the games' ("/purchases/...", "/games...", which the loading sends beside the other loads and so in
// no fixed order among them).
Strings Requests(const LocalServerProcess& server, std::string_view only = {}) {
    Strings requests;
    std::istringstream lines(server.Output());
    const std::regex request(R"(Z (GET|POST|PUT|PATCH|DELETE) (/\S*) (\d{3}) )");
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (!std::regex_search(line, match, request)) {
            continue;
        }
        const auto path = match[2].str();
        const bool apart = path.starts_with("/purchases") || path.starts_with("/games");
        if (only.empty() ? !apart : path.starts_with(only)) {
            requests.push_back(match[1].str() + " " + match[2].str() + " " + match[3].str());
        }
    }
    return requests;
}

class AgainstLocalServer : public StartupRoadTest {
protected:
    void Start(std::vector<std::string> faults = {}) {
        std::vector<std::string> arguments;
        for (auto& fault : faults) {
            arguments.push_back("--fault");
            arguments.push_back(std::move(fault));
        }
        server.emplace(std::move(arguments), LocalServerProcess::GameAssets());
        server->Start();
        StartupRoadTest::Start(server->Url("/"));
    }

    std::optional<LocalServerProcess> server;
};

// The road to the home screen with the debug panel, whose options the tests use as a tester would.
class LobbyHud : public AgainstLocalServer {
protected:
    LobbyHud() { Platform::DebugPanel::DebugPanel::Create(); }
    ~LobbyHud() override { Platform::DebugPanel::DebugPanel::Destroy(); }

    // Home, with the HUD following the balance and the bar past its first frame.
    void ReachLobby() {
        Start();
        ASSERT_TRUE(ReachHome()) << server->Output();
        hud = Project().Resolve<Hud::HudService>();
        ASSERT_TRUE(RunUntil([&] { return hud->TopHudInstance() && hud->BottomHudInstance() && hud->IsSyncActive(); }));
        StepFrames(2);
    }

    Hud::HudCurrencyView& Counter(const std::string& name) const {
        return *hud->TopHudInstance()
                    ->GetTransform()
                    .Find("Counter" + name)
                    ->GetGameObject()
                    .GetComponent<Hud::HudCurrencyView>();
    }
    Hud::BottomHudView& Bar() const { return *hud->BottomHudInstance()->GetComponent<Hud::BottomHudView>(); }

    // Runs frames until `done` (at most ten seconds of them), noting every text the counter shows on the
    // way. Dialogs stay up: these flights need no server.
    template <class F>
    Strings Watch(const Hud::HudCurrencyView& counter, F done) {
        Strings shown{counter.ValueText->Value};
        for (int frame = 0; frame < 600 && !done(); ++frame) {
            Step(1.0 / 60.0);
            if (counter.ValueText->Value != shown.back()) {
                shown.push_back(counter.ValueText->Value);
            }
        }
        return shown;
    }

    std::shared_ptr<Hud::HudService> hud;
};

} // namespace

TEST_F(AgainstLocalServer, TheGameLogsInLoadsAndOpensTheHomeScreen) {
    Start();
    ASSERT_TRUE(ReachHome()) << server->Output();

    EXPECT_EQ(states, (Strings{"LogIn", "Loading", "Meta", "Builder"}));
    EXPECT_EQ(Requests(*server), (Strings{"POST /login 200", "GET /inventory 200"}));
    // The store's load: the catalogue, then the store's layout.
    Strings store;
    for (const auto& request : Requests(*server, "/purchases")) {
        if (request.starts_with("GET /purchases")) {
            store.push_back(request);
        }
    }
    EXPECT_EQ(store, (Strings{"GET /purchases/products 200", "GET /purchases/configs 200"}));
    EXPECT_EQ(Project().Resolve<Purchase::PurchaseService>()->Status(), Purchase::PurchaseServiceStatus::Ready);
    EXPECT_EQ(Requests(*server, "/games"), (Strings{"GET /games 200", "GET /games/states 200"}))
        << "the catalogue, then the player's states";
    EXPECT_EQ(RoadEvents(), (Strings{"SessionStart", "User", "AppLoading", "AppLoaded"}));
    EXPECT_TRUE(dialogs.empty());

    // What the log-in handed over reached its owners.
    auto& project = Project();
    const auto& playerId = project.Resolve<User::UserModel>()->User().Id();
    ASSERT_TRUE(playerId.has_value());
    EXPECT_NE(server->Output().find("player " + *playerId), std::string::npos);
    EXPECT_TRUE(project.Resolve<Network::ApiRequestService>()->Token().has_value());
    EXPECT_EQ(project.Resolve<Balance::BalanceModel>()->GetCurrencyValue(Balance::CurrencyType::Energy), 100);
    EXPECT_TRUE(project.Resolve<Scenario::ScenarioService>()->Seed().has_value());
    std::shared_ptr<const Merge::IItemConfig> item;
    EXPECT_TRUE(project.Resolve<Merge::MergeModel>()->TryGetItemConfig("seed_pouch", item))
        << "the board configuration of the log-in reached the board";
    auto books = project.Resolve<Books::IBookModel>();
    ASSERT_NE(books->ActiveBook(), nullptr);
    EXPECT_EQ(books->ActiveBook()->Id(), "garden");
    EXPECT_EQ(books->Books().size(), 2u) << "the bookshelf is read from \"bookshelfState\"";
    ASSERT_NE(project.Resolve<Builder::BuilderModel>()->CurrentLocation(), nullptr);
    EXPECT_EQ(project.Resolve<Builder::BuilderModel>()->CurrentLocation()->Id(), "meadow");

    // The home screen is up, the other lobby screens wait hidden, the loading screen has gone at 100%.
    auto* home = GameObject::Find("BuilderScreen");
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->ActiveInHierarchy());
    EXPECT_EQ(GameObject::Find("GameScreen"), nullptr) << "inactive screens are not found";
    auto loading = project.Resolve<LoadingScreen::LoadingScreenService>();
    EXPECT_FALSE(loading->ActiveType().has_value());
    EXPECT_TRUE(log.Contains("Load inventory finished"));
    EXPECT_FALSE(log.Contains("AppLoadFailed"));
    EXPECT_FALSE(log.Contains("No asset is registered")) << "every preload finds its asset at once";
}

// The home screen carries the star and dust panels; dust flying in fills the bar, and a full bar turns into a
// star.
TEST_F(AgainstLocalServer, TheHomeScreenShowsTheStarAndDustPanelsAndFullDustTurnsIntoAStar) {
    Platform::DebugPanel::DebugPanel::Create();
    struct Panel {
        ~Panel() { Platform::DebugPanel::DebugPanel::Destroy(); }
    } panel;
    Start();
    ASSERT_TRUE(ReachHome()) << server->Output();
    // The HUD shows changes as they come once the lobby has loaded it.
    auto hud = Project().Resolve<Hud::HudService>();
    ASSERT_TRUE(RunUntil([&] { return hud->BottomHudInstance() && hud->IsSyncActive(); }))
        << "bottom " << (hud->BottomHudInstance() != nullptr) << " sync " << hud->IsSyncActive() << "\n"
        << [&] {
               std::string all;
               for (const auto& [level, text] : log.Lines()) {
                   all += text;
                   all += '\n';
               }
               return all;
           }();
    StepFrames(2);
    auto* dust = Platform::Engine::FindObjectOfType<Panels::DustPanelView>();
    ASSERT_NE(dust, nullptr);
    const auto stars = Platform::Engine::FindObjectsOfType<Panels::StarPanelView>();
    ASSERT_EQ(stars.size(), 2u) << "the star panel and the dust panel's stars";
    for (const auto* star : stars) {
        EXPECT_EQ(star->TextStar->Value, "0");
    }
    EXPECT_EQ(dust->TextDust->Value, "0/100");

    // 120 dust at 100 a star: the bar fills, one star comes, 20 are left.
    auto& debug = *Platform::DebugPanel::DebugPanel::Instance();
    ASSERT_TRUE(debug.FindOption("Grant amount", "Hud")->TrySetValue(120));
    debug.FindOption("Grant Dust", "Hud")->Invoke();
    float fullest = 0.f;
    ASSERT_TRUE(RunUntil([&] {
        fullest = std::max(fullest, dust->ProgressDust->Value());
        return !dust->IsAnimating() && dust->TextDust->Value == "20/100";
    }));
    EXPECT_FLOAT_EQ(fullest, 1.f);
    EXPECT_EQ(dust->TextStar->Value, "1");
}

// The access token the log-in handed out is refused once: the client refreshes it and the loading goes on.
TEST_F(AgainstLocalServer, ARefusedTokenDuringTheLoadingIsRefreshedOnceAndTheLoadingGoesOn) {
    Start({"inventory=status:401,count=1"});
    ASSERT_TRUE(ReachHome()) << server->Output();

    EXPECT_EQ(states, (Strings{"LogIn", "Loading", "Meta", "Builder"}));
    EXPECT_EQ(Requests(*server),
              (Strings{"POST /login 200", "GET /inventory 401", "POST /jwt/refresh 200", "GET /inventory 200"}));
    EXPECT_EQ(RoadEvents(), (Strings{"SessionStart", "User", "AppLoading", "AppLoaded"}));
    EXPECT_TRUE(dialogs.empty());
}

// The player runs short of Hard on the home screen: the store opens on its categories, drawn by the software
// renderer into test-output/store-from-shortage.png, and an entry bought for game currency reaches the server.
TEST_F(AgainstLocalServer, AShortageOpensTheStoreAndAnEntryIsBoughtFromTheServer) {
    RenderOffscreen();
    Start();
    ASSERT_TRUE(ReachHome()) << server->Output();
    auto balance = Project().Resolve<Balance::BalanceService>();
    auto model = Project().Resolve<Balance::BalanceModel>();
    ASSERT_EQ(model->GetCurrencyValue(Balance::CurrencyType::Hard), 25);

    // The store stays open here: frames run without closing dialogs.
    const auto runFrames = [this](int frames) {
        for (int i = 0; i < frames; ++i) {
            Step(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    EXPECT_FALSE(balance->ValidateEnoughCurrency(Balance::CurrencyType::Hard, 1000));
    runFrames(90);
    auto* store = Platform::Engine::FindObjectOfType<Store::StoreDialogView>();
    ASSERT_NE(store, nullptr);
    Strings shown;
    for (const auto& category : store->CategoryViews) {
        if (category->GetGameObject().ActiveSelf()) {
            std::string line = category->TextName->Value + ":";
            for (const auto& item : category->ItemViews) {
                if (item->GetGameObject().ActiveSelf()) {
                    line += " " + item->TextTitle->Value;
                    line += item->TextReal->GetGameObject().ActiveSelf() ? " (" + item->TextReal->Value + ")" : "";
                }
            }
            shown.push_back(line);
        }
    }
    EXPECT_EQ(shown, (Strings{"Energy: Energy Lots of energy", "Gems: Gems for tokens Pile of gems (0.99)"}));
    EXPECT_EQ(store->CategoryIndex(), 1) << "opened on the Hard category";
    SaveScreenshot("store-from-shortage.png");

    // 10 Hard for 50 Energy, with the reward's dialog on top of the store.
    store->CategoryViews[0]->ItemViews[0]->OnButtonClick();
    for (int i = 0; i < 600 && model->GetCurrencyValue(Balance::CurrencyType::Hard) == 25; ++i) {
        runFrames(1);
    }
    EXPECT_EQ(model->GetCurrencyValue(Balance::CurrencyType::Hard), 15);
    EXPECT_EQ(model->GetCurrencyValue(Balance::CurrencyType::Energy), 150);
    const auto requests = Requests(*server, "/purchases");
    EXPECT_NE(std::find(requests.begin(), requests.end(), "PATCH /purchases 200"), requests.end()) << server->Output();
}

// The "+" on the energy and gem counters opens the store on that currency's page.
TEST_F(AgainstLocalServer, ThePlusOnACounterOpensTheStoreOnItsCurrency) {
    Start();
    ASSERT_TRUE(ReachHome()) << server->Output();
    auto hud = Project().Resolve<Hud::HudService>();
    for (const auto& [counter, category] : {std::pair{"CounterEnergy/Store", 0}, std::pair{"CounterHard/Store", 1}}) {
        auto* plus = hud->TopHudInstance()->GetTransform().Find(counter);
        ASSERT_NE(plus, nullptr) << counter;
        plus->GetGameObject().GetComponent<Platform::Ui::Button>()->Press();
        // Frames without closing dialogs, until the store has opened.
        Store::StoreDialogView* store = nullptr;
        for (int i = 0; i < 600 && !(store = Platform::Engine::FindObjectOfType<Store::StoreDialogView>()); ++i) {
            Step(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_NE(store, nullptr) << counter;
        Step(1.0 / 60.0);
        EXPECT_EQ(store->CategoryIndex(), category) << counter;
        ASSERT_TRUE(RunUntil([] { return !Platform::Engine::FindObjectOfType<Store::StoreDialogView>(); }));
    }
}

// A load ends in a refresh that keeps failing: the loading reports it, the game restarts once, the player closes the
// restart dialog, and the second road logs in again and reaches the home screen without a second session.
TEST_F(AgainstLocalServer, ALoadThatFailsRestartsTheGameOnceAndTheNextRoadReachesHome) {
    Start({"inventory=status:401,count=1", "jwt/refresh=status:500"});
    ASSERT_TRUE(ReachHome()) << server->Output();

    EXPECT_EQ(states, (Strings{"LogIn", "Loading", "Bootstrap", "LogIn", "Loading", "Meta", "Builder"}));
    // The refresh is tried five times before it gives up.
    EXPECT_EQ(Requests(*server), (Strings{"POST /login 200", "GET /inventory 401", "POST /jwt/refresh 500",
                                          "POST /jwt/refresh 500", "POST /jwt/refresh 500", "POST /jwt/refresh 500",
                                          "POST /jwt/refresh 500", "POST /login 200", "GET /inventory 200"}));
    EXPECT_EQ(RoadEvents(), (Strings{"SessionStart", "User", "AppLoading", "AppLoadFailed", "User", "AppLoading",
                                     "AppLoaded"}));
    EXPECT_EQ(dialogs, (Strings{"Ops! Something went wrong..."})) << "one restart dialog with the default texts";
}

namespace {

// The game against a scripted server, for what the local server never sends.
class AgainstScriptedServer : public StartupRoadTest {
protected:
    // The board configuration the game ships: the board refuses one without items or chains.
    static nlohmann::json ShippedBoardConfig() {
        std::ifstream file(std::filesystem::path(FG_ASSETS_DIR) / "board/merge_config.json");
        return nlohmann::json::parse(file);
    }

    static nlohmann::json FullReply() {
        return {{"playerId", "p-1"},
                {"token", "access"},
                {"seed", 7},
                {"refreshToken", "refresh"},
                {"mergeConfig", ShippedBoardConfig()},
                {"activeBook", {{"id", "orchard"}, {"mergeScreenAsset", "Screens/Merge"}}},
                {"books", nlohmann::json::array({{{"id", "ignored"}}})},
                {"bookshelfState", nlohmann::json::array({{{"id", "orchard"}}, {{"id", "harbour"}}})},
                {"builderConfig", {{"locations", nlohmann::json::array({{{"id", "meadow"}, {"milestones", nlohmann::json::array()}}})}}},
                {"builderState", {{"activeLocation", {{"id", "meadow"}}}}},
                {"balanceConfig", {{"Energy", {{"defaultValue", 10}, {"maxChargeCap", 10}}}}},
                {"balanceState", {{"updateTime", "2020-01-02T03:04:05.000Z"}, {"currencyStates", nlohmann::json::object()}}}};
    }

    void Serve(nlohmann::json reply) {
        server.Script("/login", {{200, reply.dump()}});
        server.Script("/inventory", {{200, R"({"items": []})"}});
        server.Script("/purchases/products", {{200, "[]"}});
        server.Script("/purchases/configs", {{200, R"({"items": [], "categories": []})"}});
        server.Script("/games", {{200, R"({"games": []})"}});
        server.Script("/games/states", {{200, R"({"games": {}})"}});
        Start(server.Url("/"));
    }

    Platform::Testing::LoopbackHttpServer server;
};

} // namespace

TEST_F(AgainstScriptedServer, TheLogInSendsTheDeviceInDeclarationOrderAndReadsTheBookshelf) {
    Serve(FullReply());
    ASSERT_TRUE(ReachHome());

    const auto requests = server.RequestsTo("/login");
    ASSERT_EQ(requests.size(), 1u);
    const auto body = nlohmann::ordered_json::parse(requests[0].body);
    Strings names;
    for (const auto& [name, value] : body.items()) {
        names.push_back(name);
    }
    // No advertising id on this device and no id before the first log-in: both are left out.
    EXPECT_EQ(names, (Strings{"deviceId", "localDeviceId", "platform", "swrveId", "version"}));
    EXPECT_EQ(body["deviceId"], body["localDeviceId"]) << "no platform device id: the game's own";
    EXPECT_EQ(body["platform"], "Android");

    auto books = Project().Resolve<Books::IBookModel>();
    ASSERT_EQ(books->Books().size(), 2u);
    EXPECT_EQ(books->Books()[1]->Id(), "harbour");
    EXPECT_EQ(Project().Resolve<Scenario::ScenarioService>()->Seed(), 7);
    EXPECT_EQ(Project().Resolve<User::UserModel>()->User().Id(), "p-1");
}

// Without its tokens or the player id the reply is of no use: the log-in fails before handing anything over
// and the game restarts, instead of carrying on without them.
class ReplyWithoutMember : public AgainstScriptedServer, public ::testing::WithParamInterface<const char*> {};

TEST_P(ReplyWithoutMember, FailsTheLogInAndRestarts) {
    auto reply = FullReply();
    reply.erase(GetParam());
    Serve(reply);
    ASSERT_TRUE(RunUntil([this] { return !states.empty() && states.back() == "Bootstrap"; }));
    EXPECT_EQ(states, (Strings{"LogIn", "Bootstrap"}));
    EXPECT_FALSE(Project().Resolve<Network::ApiRequestService>()->Token().has_value());
    EXPECT_FALSE(Project().Resolve<User::UserModel>()->User().Id().has_value());
    EXPECT_EQ(Project().Resolve<Builder::BuilderModel>()->CurrentLocation(), nullptr);
    EXPECT_TRUE(log.Contains(std::string("The log-in reply has no \"") + GetParam() + "\""));
}

INSTANTIATE_TEST_SUITE_P(StartupRoad, ReplyWithoutMember, ::testing::Values("token", "refreshToken", "playerId"));

// The loading made the top HUD and the lobby the bottom HUD; both show the balance the log-in handed over.
TEST_F(LobbyHud, TheLobbyShowsTheHudOverTheBalanceOfTheLogIn) {
    ReachLobby();
    for (const char* load : {"Load hud finished", "Load local notifications finished"}) {
        EXPECT_TRUE(log.Contains(load)) << load;
    }
    EXPECT_EQ(Platform::Engine::FindObjectsOfType<Hud::TopHudView>().size(), 1u);
    EXPECT_EQ(hud->TopHudInstance()->GetComponentsInChildren<Hud::HudCurrencyView>().size(), 5u);
    EXPECT_EQ(Project().Resolve<Hud::HudModel>()->GetHudMode(), Hud::HudMode::Home);
    EXPECT_EQ(Bar().ShownMode(), Hud::HudMode::Home);
    // The local server's new player: a full energy of 100, 25 gems, 5 tokens.
    EXPECT_EQ(Counter("Energy").ValueText->Value, "100/100");
    EXPECT_FALSE(Counter("Energy").IsTimerShown()) << "a full currency does not count down";
    EXPECT_EQ(Counter("Hard").ValueText->Value, "25");
    EXPECT_EQ(Counter("Token").ValueText->Value, "5");
    EXPECT_NE(Project().Resolve<Hud::HudModel>()->GetCurrencyIcon(Balance::CurrencyType::Dust), nullptr);

    LocalNotification::LocalNotification energyIsFull;
    EXPECT_TRUE(Project().Resolve<LocalNotification::LocalNotificationModel>()->TryGetNotification("EnergyIsFull",
                                                                                                  energyIsFull))
        << "the loading read the notification texts";
    EXPECT_FALSE(log.Contains("Failed to get local notification"));
}

// Each lobby screen sets its HUD mode, and the bar's toggles move the lobby.
TEST_F(LobbyHud, EachLobbyScreenSetsItsHudModeAndTheBarsTogglesMoveTheLobby) {
    ReachLobby();
    auto hudModel = Project().Resolve<Hud::HudModel>();
    const struct {
        Platform::Ui::Toggle* toggle;
        State state;
        Hud::HudMode mode;
    } moves[] = {{Bar().AdventureToggle.Get(), State::GameScreen, Hud::HudMode::Adventure},
                 {Bar().SettingsToggle.Get(), State::Settings, Hud::HudMode::Settings},
                 {Bar().HomeToggle.Get(), State::Builder, Hud::HudMode::Home}};
    for (const auto& move : moves) {
        move.toggle->SetIsOn(true);
        ASSERT_TRUE(RunUntil([&] { return model->ActiveState() == move.state; }))
            << Platform::Json::EnumToString(move.state);
        StepFrames(2);
        EXPECT_EQ(hudModel->GetHudMode(), move.mode);
        EXPECT_EQ(Bar().ShownMode(), move.mode);
    }

    Project().Resolve<Orchestration::IOrchestrationService>()->PlayMergeField();
    ASSERT_TRUE(RunUntil([&] { return model->ActiveState() == State::Merge; }));
    EXPECT_EQ(hudModel->GetHudMode(), Hud::HudMode::Merge);
}

// A restart from the lobby gives both HUDs back, and the next road makes each of them once again.
TEST_F(LobbyHud, ARestartFromTheLobbyGivesBothHudsBackAndTheNextRoadMakesThemOnce) {
    ReachLobby();
    states.clear();
    Project().Resolve<Orchestration::IRestartService>()->Restart();
    ASSERT_TRUE(RunUntil([&] { return !states.empty(); }));
    EXPECT_EQ(states.front(), "Bootstrap");
    EXPECT_EQ(hud->TopHudInstance(), nullptr);
    EXPECT_EQ(hud->BottomHudInstance(), nullptr);
    auto& catalogue = Platform::Assets::Addressables::Catalogue();
    EXPECT_EQ(catalogue.ReferenceCount("TopHud"), 0);
    EXPECT_EQ(catalogue.ReferenceCount("BottomHud"), 0);

    ASSERT_TRUE(ReachHome());
    ASSERT_TRUE(RunUntil([&] { return hud->TopHudInstance() && hud->BottomHudInstance(); }));
    StepFrames(2);
    EXPECT_EQ(Platform::Engine::FindObjectsOfType<Hud::TopHudView>().size(), 1u);
    EXPECT_EQ(Platform::Engine::FindObjectsOfType<Hud::BottomHudView>().size(), 1u);
    EXPECT_EQ(Counter("Energy").ValueText->Value, "100/100");
}

TEST_F(LobbyHud, TheDebugOptionGrantsAndTheCounterCountsUpAsTheIconsLand) {
    ReachLobby();
    auto balance = Project().Resolve<Balance::BalanceModel>();
    auto& debug = *Platform::DebugPanel::DebugPanel::Instance();
    ASSERT_TRUE(debug.FindOption("Grant amount", "Hud")->TrySetValue(45));
    debug.FindOption("Grant Hard", "Hud")->Invoke();
    EXPECT_EQ(balance->GetCurrencyValue(Balance::CurrencyType::Hard), 70);
    const auto shown =
        Watch(Counter("Hard"), [&] { return hud->IsSyncActive() && Counter("Hard").ValueText->Value == "70"; });
    EXPECT_EQ(shown.front(), "25");
    EXPECT_EQ(shown.back(), "70");
    EXPECT_GT(shown.size(), 5u) << "the amount arrives icon by icon";
}

TEST_F(LobbyHud, ARewardDialogFromTheDebugPanelFliesItsCurrenciesIntoTheHud) {
    ReachLobby();
    auto balance = Project().Resolve<Balance::BalanceModel>();
    Platform::DebugPanel::DebugPanel::Instance()->FindOption("Show energy reward", "Reward")->Invoke();
    EXPECT_EQ(balance->GetCurrencyValue(Balance::CurrencyType::Energy), 150) << "energy may go over its cap";
    EXPECT_FALSE(hud->IsSyncActive()) << "the HUD holds the old value while the dialog is up";
    Reward::GenericRewardDialogView* dialog = nullptr;
    Watch(Counter("Energy"), [&] {
        dialog = Platform::Engine::FindObjectOfType<Reward::GenericRewardDialogView>();
        return dialog && dialog->IsInputActive();
    });
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->IsInputActive());
    EXPECT_EQ(dialog->GetGameObject().Name().rfind("EnergyRewardDialog", 0), 0u);
    EXPECT_EQ(Counter("Energy").ValueText->Value, "100/100");

    dialog->CollectButton->OnClick.Raise();
    const auto shown = Watch(Counter("Energy"), [&] {
        return hud->IsSyncActive() && !Platform::Engine::FindObjectOfType<Reward::GenericRewardDialogView>();
    });
    EXPECT_EQ(shown.back(), "150/100");
    EXPECT_GT(shown.size(), 5u) << "the amount arrives icon by icon";
    EXPECT_EQ(Platform::Engine::FindObjectOfType<Reward::GenericRewardDialogView>(), nullptr) << "the dialog closed";
}

// A new player on the board: the merge step's hand points from one item of the first pair to the other until
// the first merge, which completes the step for good; with the board's steps done the board view's hints
// come from the hint service.
TEST_F(AgainstLocalServer, ANewPlayerOnTheBoardSeesTheMergeHandUntilTheFirstMergeAndThenGetsHints) {
    RenderOffscreen();
    Start();
    ASSERT_TRUE(ReachHome()) << server->Output();
    auto tutorial = Project().Resolve<Tutorial::TutorialService>();
    EXPECT_TRUE(tutorial->CompletedSteps().empty());
    Project().Resolve<Orchestration::IOrchestrationService>()->PlayMergeField();
    Tutorial::MergeItemsTutorialView* hand = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        hand = Platform::Engine::FindObjectOfType<Tutorial::MergeItemsTutorialView>();
        return model->ActiveState() == State::Merge && hand && hand->FromCell() >= 0;
    }));
    ASSERT_GE(hand->ToCell(), 0);
    const auto field = *Project().Resolve<Merge::MergeModel>()->Field();
    EXPECT_EQ(field[static_cast<std::size_t>(hand->FromCell())]->Id(),
              field[static_cast<std::size_t>(hand->ToCell())]->Id());
    // The hand half way, in test-output/board-merge-step.png.
    StepFrames(40);
    SaveScreenshot("board-merge-step.png");

    Project().Resolve<Merge::IMergeService>()->DragItem(hand->FromCell(), hand->ToCell());
    EXPECT_TRUE(tutorial->IsStepCompleted(Tutorial::TutorialType::MergeItems));
    Step();
    EXPECT_EQ(Platform::Engine::FindObjectOfType<Tutorial::MergeItemsTutorialView>(), nullptr);
    EXPECT_EQ(Platform::Engine::Preferences::GetString(Tutorial::TutorialService::CompletedStepsKey), R"(["mergeItems"])")
        << "remembered on the device";

    // The quest step waits for the quest panel's goal cards; completed here, the hints begin.
    tutorial->CompleteStep(Tutorial::TutorialType::QuestComplete);
    auto* board = Platform::Engine::FindObjectOfType<Merge::MergeFieldView>();
    ASSERT_NE(board, nullptr);
    board->ScheduleHint();
    ASSERT_TRUE(RunUntil([&] { return board->CellsToHint() && !board->CellsToHint()->empty(); }));
}
