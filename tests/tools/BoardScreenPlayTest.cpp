// The board screen played the way a player plays it: the production game, headless, against the local game
// server started as a process, driven only by scripted pointers on the screen's own views. Every gesture on
// the board makes exactly the board action it should (one operation record, or none for an item dropped back
// on its own cell), and the server replays the whole log to the board the client holds.
#include "app/GameSetup.h"
#include "board/merge/IItemConfig.h"
#include "board/merge/ItemExtensions.h"
#include "board/merge/MergeModel.h"
#include "economy/balance/BalanceModel.h"
#include "economy/dropmachine/DropMachineView.h"
#include "economy/merge/MergeFieldView.h"
#include "economy/tutorial/ITutorialService.h"
#include "economy/scenario/ScenarioService.h"
#include "flow/environment/EnvironmentConfig.h"
#include "flow/orchestration/IOrchestrationModel.h"
#include "framework/common/extensions/ExpBackoffTools.h"
#include "platform/assets/Addressables.h"
#include "platform/di/Context.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/net/Reachability.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/TextureFiles.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ScriptedPointerInput.h"
#include "presentation/dialogs/DialogView.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"
#include "tests/tools/LocalServerProcess.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

using namespace Quillmoor::Fablegrove;
using Fablegrove::LocalServer::Testing::LocalServerProcess;
using Orchestration::State;
using Platform::Engine::GameObject;
using Platform::Engine::Vector2;
using Strings = std::vector<std::string>;

namespace {

// The game from its first scene to the board screen, against a local server on the given data files, with
// the pointers of a script in place of the mouse.
class BoardScreenPlay : public Platform::Testing::EngineTest {
protected:
    BoardScreenPlay() {
        Platform::Net::SetInternetReachabilityOverride(Platform::Net::NetworkReachability::ReachableViaLocalAreaNetwork);
        Common::ExpBackoffTools::SetJitterSource([](int, int) { return 0; });
        Platform::Assets::Addressables::Catalogue().SetRootFolder(FG_BUILD_ASSETS_DIR);
    }
    ~BoardScreenPlay() override {
        Common::ExpBackoffTools::SetJitterSource({});
        Platform::Net::SetInternetReachabilityOverride(std::nullopt);
    }

    // Logs in on a server of `assets` and waits for the home screen.
    void ReachHome(const std::filesystem::path& assets) {
        server.emplace(std::vector<std::string>{}, assets);
        server->Start();
        Environment::EnvironmentSettings settings;
        settings.ApiEndpoint = server->Url("/");
        settings.KafkaEndpoint = "http://127.0.0.1:9/topics/";
        Environment::EnvironmentConfig::Apply(settings);
        Fablegrove::App::RegisterTemplatesAndScenes();
        Platform::Engine::SceneManager::LoadScene(Fablegrove::App::StartScene);
        orchestration = contexts.ProjectContainer().Resolve<Orchestration::IOrchestrationModel>();
        ASSERT_TRUE(RunUntil([this] { return orchestration->ActiveState() == State::Builder; })) << server->Output();
        auto* events = Platform::Engine::FindObjectOfType<Platform::Ui::EventSystem>();
        ASSERT_NE(events, nullptr);
        events->SetInput(input);
        model = contexts.ProjectContainer().Resolve<Merge::MergeModel>();
        scenario = contexts.ProjectContainer().Resolve<Scenario::ScenarioService>();
        // The home screen's first frames: its views in place, the loading screen gone.
        Frames(30);
    }

    // From the home screen's play button to a board whose views show the board's items.
    void EnterBoard() {
        // A new player reads the welcome first: it holds the home screen until its OK.
        if (!contexts.ProjectContainer().Resolve<Tutorial::ITutorialService>()->IsStepCompleted(
                Tutorial::TutorialType::GameRules)) {
            Tap(Button("Ok"));
            Frames(5);
        }
        Tap(Button("Play"));
        ASSERT_TRUE(RunUntil([this] {
            field = Platform::Engine::FindObjectOfType<Merge::MergeFieldView>();
            return orchestration->ActiveState() == State::Merge && field && field->Cell(0) && IsShown(*field->Cell(0));
        })) << server->Output();
        // The board screen's entrance: the loading screen's minimum time and its fade.
        Frames(240);
        machine = Platform::Engine::FindObjectOfType<DropMachine::DropMachineView>();
        ASSERT_NE(machine, nullptr);
    }

    void LeaveBoard() {
        Tap(Button("Back"));
        ASSERT_TRUE(RunUntil([this] { return orchestration->ActiveState() == State::Builder; }));
    }

    // Runs frames until `done`, giving the server a moment each frame and closing any dialog as a player
    // would; false when thirty seconds pass first.
    template <class F>
    bool RunUntil(F done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            Frames(1);
            for (auto* dialog : Platform::Engine::FindObjectsOfType<Dialogs::DialogView>()) {
                dialog->Close();
            }
        }
        return done();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }

    static bool IsShown(const Platform::Engine::Component& component) {
        return component.GetGameObject().ActiveInHierarchy();
    }
    // The active button of that name; the screens are overlays, so its position is its screen point.
    static Vector2 Button(const std::string& name) {
        for (auto* button : Platform::Engine::FindObjectsOfType<Platform::Ui::Button>()) {
            if (button->GetGameObject().Name() == name && IsShown(*button)) {
                const auto at = button->GetTransform().Position();
                return {at.x, at.y};
            }
        }
        ADD_FAILURE() << "no button " << name;
        return {};
    }
    Vector2 CellPoint(int cell) const {
        const auto at = field->Cell(cell)->GetTransform().Position();
        return {at.x, at.y};
    }
    Vector2 MachinePoint() const {
        const auto at = machine->GetTransform().Position();
        return {at.x, at.y};
    }
    std::shared_ptr<Merge::IItemState> At(int cell) const { return (*model->Field())[static_cast<std::size_t>(cell)]; }
    std::string IdAt(int cell) const {
        const auto item = At(cell);
        return item ? item->Id() : "";
    }

    // Reads and closes what the game explains on the way, as a player would: a drop next to the brambles,
    // for one, opens their explanation over the board.
    void CloseShownDialogs() {
        for (int i = 0; i < 5; ++i) {
            const auto dialogs = Platform::Engine::FindObjectsOfType<Dialogs::DialogView>();
            if (std::none_of(dialogs.begin(), dialogs.end(), [](auto* dialog) { return IsShown(*dialog); })) {
                return;
            }
            Tap(Button("Close"));
            Frames(30);
        }
        ADD_FAILURE() << "a dialog that does not close";
    }

    void Tap(Vector2 point) {
        input->Click(point);
        Frames(2);
    }
    // A drag from one cell to another, released there, and the frames its flights take.
    void Drag(int from, int to) {
        input->Drag(CellPoint(from), CellPoint(to), 12);
        Frames(40);
    }

    // The operation records made since the last call, by type, as the operation log writes them down.
    Strings Recorded() {
        static const std::regex submitted(R"re(SubmitOperation: bufferCount=\d+ operation=.*"type":"([a-zA-Z]+)")re");
        Strings types;
        const auto& lines = log.Lines();
        for (; seen < lines.size(); ++seen) {
            std::smatch match;
            if (std::regex_search(lines[seen].second, match, submitted)) {
                types.push_back(match[1].str());
            }
        }
        return types;
    }

    // Sends what is left and lets the server's answers arrive: the replay agrees when no batch was refused.
    void ExpectTheServerAgrees() {
        auto flushed = scenario->ForceFlushAllAsync({});
        ASSERT_TRUE(RunUntil([&] { return flushed.IsCompleted() && !scenario->IsSending(); }));
        EXPECT_TRUE(scenario->Buffer().empty()) << server->Output();
        EXPECT_GT(server->CountLines("PATCH /merge/validate 200"), 0u) << server->Output();
        EXPECT_EQ(server->CountLines("PATCH /merge/validate 409"), 0u) << server->Output();
        EXPECT_EQ(orchestration->ActiveState(), State::Merge) << "no reload, no restart";
    }

    // Draws the next frame with the software renderer into build/<preset>/test-output/<name>.
    void Screenshot(const std::string& name) {
        auto renderer = Platform::Render::SdlRenderer::Offscreen(Platform::Engine::Screen::Width(),
                                                                Platform::Engine::Screen::Height());
        ASSERT_NE(renderer, nullptr) << "no software renderer";
        Platform::Render::RenderSystem rendering(*renderer);
        Frames(1);
        std::filesystem::create_directories(FG_TEST_OUTPUT_DIR);
        EXPECT_TRUE(Platform::Render::SaveScreenshotPng(*renderer, std::string(FG_TEST_OUTPUT_DIR "/") + name));
    }

    Platform::Testing::LogCapture log;
    Platform::Testing::TempDataFolder data;
    Platform::Di::ContextRuntime contexts{engine};
    std::optional<LocalServerProcess> server;
    std::shared_ptr<Platform::Ui::ScriptedPointerInput> input = std::make_shared<Platform::Ui::ScriptedPointerInput>();
    std::shared_ptr<Orchestration::IOrchestrationModel> orchestration;
    std::shared_ptr<Merge::MergeModel> model;
    std::shared_ptr<Scenario::ScenarioService> scenario;
    Merge::MergeFieldView* field = nullptr;
    DropMachine::DropMachineView* machine = nullptr;
    std::size_t seen = 0;
};

} // namespace

// The tests' meadow book: two seeds on cells 0 and 1, pebbles on 6 and 8, a daisy on 30, a tonic on 20.
TEST_F(BoardScreenPlay, EachGestureOnTheBoardIsOneBoardActionAndTheServerReplaysThemAll) {
    ReachHome(LocalServerProcess::TestAssets());
    EnterBoard();
    ASSERT_EQ(IdAt(0), "flower_1");
    ASSERT_EQ(IdAt(1), "flower_1");
    Recorded();

    // Drag to merge: the seed from cell 0 onto the seed on cell 1.
    Drag(0, 1);
    EXPECT_EQ(Recorded(), Strings{"merge"});
    EXPECT_EQ(IdAt(1), "flower_2");
    EXPECT_EQ(field->SelectedIndex(), 1) << "the result is selected";

    // Drag to swap: the pebble from cell 6 onto the daisy on cell 30, which goes to cell 6.
    Drag(6, 30);
    EXPECT_EQ(Recorded(), Strings{"move"});
    EXPECT_EQ(IdAt(30), "stone_1");
    EXPECT_EQ(IdAt(6), "flower_3");
    EXPECT_EQ(field->Cell(6)->ItemView()->Item(), At(6)) << "the displaced daisy is shown on its new cell";

    // Dropped back on its own cell: no action, the sprout stays and is selected again.
    const auto sprout = At(1);
    Drag(1, 1);
    EXPECT_TRUE(Recorded().empty());
    EXPECT_EQ(At(1), sprout);
    EXPECT_EQ(field->SelectedIndex(), 1);
    EXPECT_TRUE(field->Cell(1)->ItemView()->LayerSelected->ActiveSelf());

    // Tap to select, tap again to use: the tonic gives its energy.
    auto balance = contexts.ProjectContainer().Resolve<Balance::BalanceModel>();
    const auto energy = balance->GetCurrencyValue(Balance::CurrencyType::Energy);
    Tap(CellPoint(20));
    EXPECT_EQ(field->SelectedIndex(), 20);
    EXPECT_TRUE(Recorded().empty()) << "a selection is no action";
    Tap(CellPoint(20));
    EXPECT_EQ(Recorded(), Strings{"use"});
    EXPECT_EQ(IdAt(20), "");
    EXPECT_EQ(balance->GetCurrencyValue(Balance::CurrencyType::Energy), energy + 5);

    // The drop machine: one energy, one item onto a free cell, flown in along the machine's path.
    const int free = model->FreeCellsCount();
    Tap(MachinePoint());
    Frames(60);
    EXPECT_EQ(Recorded(), Strings{"drop"});
    EXPECT_EQ(model->FreeCellsCount(), free - 1);
    EXPECT_EQ(balance->GetCurrencyValue(Balance::CurrencyType::Energy), energy + 4);

    ExpectTheServerAgrees();
    LeaveBoard();
}

// The shipped game, as ./play starts it: into the board from the home screen, a chain merged up with what the
// drop machine gives, a picture of the board, and back home.
TEST_F(BoardScreenPlay, ThePlayerMergesUpAChainWithTheDropMachineAndGoesBackHome) {
    ReachHome(LocalServerProcess::GameAssets());
    EnterBoard();
    Screenshot("board-screen.png");
    Recorded();

    // Merge whatever merges, and ask the machine when nothing does, until a merge makes a third tier.
    const auto grade = [this](int cell) {
        std::shared_ptr<const Merge::IItemConfig> config;
        const auto item = At(cell);
        return item && model->TryGetItemConfig(item->Id(), config) && config ? config->Grade() : -1;
    };
    int merges = 0;
    int drops = 0;
    int highest = -1;
    for (int turn = 0; turn < 120 && (highest < 2 || drops == 0); ++turn) {
        CloseShownDialogs();
        std::optional<std::pair<int, int>> pair;
        for (int from = 0; from < model->FieldSize() && !pair; ++from) {
            for (int to = 0; to < model->FieldSize() && !pair; ++to) {
                if (from != to && model->CanBeMerged(from, to)) {
                    pair.emplace(from, to);
                }
            }
        }
        if (pair) {
            Drag(pair->first, pair->second);
            EXPECT_EQ(Recorded(), Strings{"merge"}) << pair->first << " -> " << pair->second;
            highest = std::max(highest, grade(pair->second));
            ++merges;
        } else {
            Tap(MachinePoint());
            // The flight in and the landing; the cell takes no touch until its item stands.
            Frames(70);
            EXPECT_EQ(Recorded(), Strings{"drop"});
            ++drops;
        }
    }
    EXPECT_GE(highest, 2) << merges << " merges, " << drops << " drops";
    EXPECT_GT(drops, 0);
    Screenshot("board-screen-merged.png");
    ExpectTheServerAgrees();
    LeaveBoard();
}
