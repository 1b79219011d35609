// The production start-up road, headless, against the local game server started as a process: the first
// scene, Bootstrap, the log-in, the loading and the lobby's home screen.
#include "app/GameSetup.h"
#include "board/merge/MergeModel.h"
#include "board/scenario/ScenarioServiceHolder.h"
#include "builder/builder/BuilderModel.h"
#include "builder/builder/ILocation.h"
#include "economy/balance/BalanceModel.h"
#include "economy/hud/HudService.h"
#include "economy/panels/DustPanelView.h"
#include "economy/panels/StarPanelView.h"
#include "flow/environment/EnvironmentConfig.h"
#include "flow/network/ApiRequestService.h"
#include "flow/orchestration/IOrchestrationModel.h"
#include "flow/user/UserModel.h"
#include "framework/common/extensions/ExpBackoffTools.h"
#include "platform/assets/Addressables.h"
#include "platform/debugpanel/DebugPanel.h"
#include "platform/di/Context.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/json/EnumNames.h"
#include "platform/render/Text.h"
#include "platform/ui/Slider.h"
#include "platform/net/Reachability.h"
#include "presentation/dialogs/DialogTextView.h"
#include "presentation/dialogs/DialogView.h"
#include "presentation/loadingscreen/LoadingScreenService.h"
#include "quests/books/IBookModel.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempDataFolder.h"
#include "tests/tools/LocalServerProcess.h"

#include <chrono>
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
};

// The requests the server saw, as "METHOD /path STATUS".
// The requests the server logged, in order: the games' (which the loading sends beside the other loads,
// in no fixed order with them) or all the others.
Strings Requests(const LocalServerProcess& server, bool games = false) {
    Strings requests;
    std::istringstream lines(server.Output());
    const std::regex request(R"(Z (GET|POST|PUT|PATCH|DELETE) (/\S*) (\d{3}) )");
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, request) && (match[2].str().rfind("/games", 0) == 0) == games) {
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

} // namespace

TEST_F(AgainstLocalServer, TheGameLogsInLoadsAndOpensTheHomeScreen) {
    Start();
    ASSERT_TRUE(ReachHome()) << server->Output();

    EXPECT_EQ(states, (Strings{"LogIn", "Loading", "Meta", "Builder"}));
    EXPECT_EQ(Requests(*server), (Strings{"POST /login 200", "GET /inventory 200"}));
    EXPECT_EQ(Requests(*server, true), (Strings{"GET /games 200", "GET /games/states 200"}))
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
    EXPECT_TRUE(project.Resolve<Scenario::ScenarioServiceHolder>()->Seed().has_value());
    std::shared_ptr<const Merge::IItemConfig> item;
    EXPECT_TRUE(project.Resolve<Merge::MergeModel>()->TryGetItemConfig("seed_pouch", item))
        << "the board configuration of the log-in reached the board";
    auto books = project.Resolve<Books::IBookModel>();
    ASSERT_NE(books->ActiveBook(), nullptr);
    EXPECT_EQ(books->ActiveBook()->Id(), "garden");
    EXPECT_EQ(books->Books().size(), 1u) << "the bookshelf is read from \"bookshelfState\"";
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
    EXPECT_EQ(books->Books()[1]->Text, R"({"id":"harbour"})");
    EXPECT_EQ(Project().Resolve<Scenario::ScenarioServiceHolder>()->Seed(), 7);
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
