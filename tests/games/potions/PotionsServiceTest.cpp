/*
 * Tests the potions service from the rules of a run, without any view. Start builds a fresh
 * dependency container from a rules text, and the service registers with a recording game
 * container that answers in place of dialogs and booster charges. The tests then pour, check the
 * level or ask for boosters, and compare the calls that container received, the level numbers the
 * service announced and the state of the model. Completion callbacks stay queued until a test lets
 * one go, so what happens before and after a dialog can be told apart.
 */
#include "games/potions/MockPotionsNetworkService.h"
#include "games/potions/PotionsModel.h"
#include "games/potions/PotionsService.h"

#include "flow/network/HttpRequestService.h"
#include "flow/network/MockConfigBinding.h"
#include "framework/common/storage/DefaultJsonSerializer.h"
#include "platform/core/TypeName.h"
#include "platform/di/DiContainer.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

namespace Quillmoor::Fablegrove::Games::Potions::Testing {
namespace {

using Common::IGameBooster;

// A game container that writes down what the machine tells it: completions wait for the test to let their
// "dialog" go; boosters are granted (and applied) or refused as the test says.
class RecordingGameContainer final : public Common::IGameContainer {
public:
    void RegisterGameMachine(std::shared_ptr<Common::IGameMachine> gameMachine) override {
        // Held weakly, so the recorder, which the fixture keeps from one Start to the next, does
        // not itself keep an old service alive. It is set before the event goes out, so a listener
        // asking for GameMachine finds it.
        machine = gameMachine;
        GameRegistered.Raise();
    }
    void CompleteLevel(bool win, std::int32_t level, std::function<void()> callback) override {
        // Gives entries such as "won 1" or "lost 3". The callback is only queued here; CloseDialog
        // runs it.
        calls.push_back(std::string(win ? "won " : "lost ") + std::to_string(level));
        pending.push_back(std::move(callback));
    }
    Platform::Tasks::Task<> CompleteLevelAsync(bool, std::int32_t) override { return Platform::Tasks::CompletedTask(); }
    std::shared_ptr<Common::IReadOnlyGameMachine> GameMachine() const override { return machine.lock(); }
    bool IsBonusLevel() const override { return bonusLevel; }
    // Notes the request whether or not it is granted. The free count is read before ApplyBooster
    // runs, so an undo with one free use is written as "UndoBooster free 1" although that use is
    // then spent. The result callback is not called.
    void TryApplyBooster(std::shared_ptr<IGameBooster> booster, std::function<void(bool)>) override {
        std::string call = Platform::Core::ShortTypeName(Platform::Core::TypeName(typeid(*booster)));
        call += " free " + std::to_string(booster->FreeCount());
        calls.push_back(call);
        if (grantBoosters) {
            machine.lock()->ApplyBooster(booster);
        }
    }
    Platform::Tasks::Task<bool> TryApplyBoosterAsync(std::shared_ptr<IGameBooster>) override {
        return Platform::Tasks::FromResult(false);
    }

    // Lets the oldest waiting completion go; there must be one. The callback leaves the queue
    // before it runs, since whatever it sets off may complete another level and add to the queue
    // meanwhile.
    void CloseDialog() {
        auto callback = std::move(pending.front());
        pending.erase(pending.begin());
        if (callback) {
            callback();
        }
    }

    std::weak_ptr<Common::IGameMachine> machine;
    std::vector<std::string> calls;
    std::vector<std::function<void()>> pending;
    bool bonusLevel = false;
    bool grantBoosters = true;
};

// Three levels of two potions: the first two are won with one pour, the third is lost from its start.
constexpr const char* ThreeLevels = R"({
  "potions": [{"primaryColor": "red"}, {"primaryColor": "blue"}],
  "levels": {
    "0": [{"flasks": [[0, 0, 0], [0]]}],
    "1": [{"flasks": [[1], [1, 1, 1]]}],
    "2": [{"flasks": [[0, 1], [1, 0]]}]
  },
  "bonusLevels": [{"flasks": [[0, 1], [1]]}],
  "levelsPerSession": 3,
  "freeUndoUsesPerSession": 1,
  "freeRestartUsesPerSession": 1,
  "freeAddFlaskUsesPerSession": 2,
  "addFlaskUsesPerLevel": 1,
  "undoPrice": {"type": "hard", "value": 1},
  "restartPrice": {"type": "hard", "value": 2},
  "addFlaskPrice": {"type": "star", "value": 3}
})";

// The potions scene's bindings over a recording container and rules given as text.
class PotionsServiceTest : public Platform::Testing::EngineTest {
protected:
    // Builds a new scene over the given rules after disposing the one before. Only the announced
    // levels are cleared; the recorder keeps its calls, waiting callbacks and switches, so a test
    // that starts twice reads the last call, and a switch set before Start already holds when the
    // run is drawn.
    void Start(const std::string& rules = ThreeLevels) {
        if (scene) {
            scene->Dispose();
        }
        loaded.clear();
        scene.emplace();
        auto& container = *scene;
        container.Bind<Analytics::IAnalyticsService>().FromInstance(std::make_shared<Fablegrove::Testing::FakeAnalyticsService>());
        container.BindInterfacesTo<Fablegrove::Common::DefaultJsonSerializer>().AsSingle();
        container.BindInterfacesTo<Network::HttpRequestService>().AsSingle();
        container.Bind<Common::IGameContainer>().FromInstance(games);
        container.BindInterfacesTo<MockPotionsNetworkService>().AsSingle();
        Network::BindMockConfigJson<MockPotionsNetworkService>(
            container, std::make_shared<const Platform::Assets::TextAsset>(Platform::Assets::TextAsset{"potions", rules}));
        container.BindInterfacesAndSelfTo<PotionsModel>().AsSingle();
        container.BindInterfacesAndSelfTo<PotionsService>().AsSingle();
        container.ResolveRoots();
        service = container.Resolve<PotionsService>();
        model = container.Resolve<PotionsModel>();
        // Subscribed before Initialize, where the run starts and level 1 is announced; a later
        // subscription would miss it.
        levels = service->LevelLoaded.Subscribe([this](std::int32_t level) { loaded.push_back(level); });
        container.Initialize();
    }
    // The body runs before the members are destroyed, so the service is disposed while the
    // subscription, the level list and the log capture still exist.
    ~PotionsServiceTest() override {
        if (scene) {
            scene->Dispose();
        }
    }

    // Pours a flask's top onto the other, as a tap on each would.
    void Solve() {
        // Tries flask 1 onto 0 first, and the other way only if that is refused. On level 1, [0,
        // 0, 0] and [0] become four layers of potion 0 and an empty flask. Pouring alone reports
        // nothing, so the check has to follow.
        ASSERT_TRUE(service->TryPourPotion(1, 0) || service->TryPourPotion(0, 1));
        service->CheckLevelWonOrLost();
    }

    std::vector<std::string> Boosters() const {
        std::vector<std::string> names;
        for (const auto& booster : service->AvailableBoosters()) {
            names.push_back(booster->IconAsset());
        }
        return names;
    }

    Platform::Testing::LogCapture log;
    std::optional<Platform::Di::DiContainer> scene;
    std::shared_ptr<RecordingGameContainer> games = std::make_shared<RecordingGameContainer>();
    std::shared_ptr<PotionsService> service;
    std::shared_ptr<PotionsModel> model;
    std::vector<std::int32_t> loaded;
    Platform::Core::Subscription levels;
};

TEST_F(PotionsServiceTest, RegistersWithTheContainerAndStartsTheRunOnItsFirstLevel) {
    Start();
    // Both sides are compared as the same interface type, since an object can have a different
    // address for each of its bases.
    EXPECT_EQ(games->GameMachine().get(), static_cast<Common::IReadOnlyGameMachine*>(service.get()));
    EXPECT_EQ(loaded, std::vector<std::int32_t>{1});
    EXPECT_EQ(service->Level(), 1);
    for (const auto& [level, isMax] : std::vector<std::pair<int, bool>>{{1, false}, {2, false}, {3, true}, {4, false}}) {
        EXPECT_EQ(service->IsMaxLevel(level), isMax) << level;
    }
}

TEST_F(PotionsServiceTest, AWonLevelIsReportedAndTheNextOneLoadsOnceTheDialogHasGone) {
    Start();
    service->CheckLevelWonOrLost();
    EXPECT_TRUE(games->calls.empty()) << "an unsolved level goes on";
    EXPECT_FALSE(service->TryPourPotion(0, 0)) << "a refused pour";
    EXPECT_FALSE(service->TryPourPotion(0, 5));
    Solve();
    EXPECT_EQ(games->calls, std::vector<std::string>{"won 1"});
    EXPECT_EQ(loaded, std::vector<std::int32_t>{1}) << "the next level waits for the dialog";
    games->CloseDialog();
    Solve();
    games->CloseDialog();
    EXPECT_EQ(games->calls, (std::vector<std::string>{"won 1", "won 2"}));
    EXPECT_EQ(loaded, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(service->Level(), 3);
}

TEST_F(PotionsServiceTest, ALostLevelIsReportedWithWhatCanStillHelpAndStays) {
    Start();
    for (int level = 0; level < 2; ++level) {
        Solve();
        games->CloseDialog();
    }
    // The third level allows no pour from its start: nothing to undo.
    service->CheckLevelWonOrLost();
    // The tops differ, as [0, 1] ends in 1 and [1, 0] in 0, and no flask is empty. No pour was
    // made on this level, so the undo is missing from the offer below.
    EXPECT_EQ(games->calls.back(), "lost 3");
    EXPECT_EQ(Boosters(), (std::vector<std::string>{"potions_restart", "potions_add_flask"}));
    games->CloseDialog();
    EXPECT_EQ(loaded.back(), 3) << "a loss loads nothing";
    EXPECT_EQ(service->Level(), 3);

    // A level lost after a pour offers its undo too; once the level's flask was added, no more.
    Start(R"({"potions":[{"primaryColor":"red"},{"primaryColor":"blue"}],"levels":{"0":[{"flasks":[[0,1],[1]]}]},)"
          R"("levelsPerSession":1,"addFlaskUsesPerLevel":1})");
    // Leaves [0] and [1, 1]: the tops differ and no flask is empty, so the check finds a loss,
    // this time with a pour behind it.
    ASSERT_TRUE(service->TryPourPotion(0, 1));
    service->CheckLevelWonOrLost();
    EXPECT_EQ(games->calls.back(), "lost 1");
    EXPECT_EQ(Boosters(), (std::vector<std::string>{"potions_undo", "potions_restart", "potions_add_flask"}));
    service->AddFlask();
    // Reports a loss directly, without the check judging the flasks, which now include the added
    // one. The one flask allowed per level is spent, while the earlier pour can still be undone.
    service->LoseLevel();
    EXPECT_EQ(Boosters(), (std::vector<std::string>{"potions_undo", "potions_restart"}));
}

TEST_F(PotionsServiceTest, ABonusRunPlaysABonusLevelAndChargesEveryBoosterFromItsFirstUse) {
    games->bonusLevel = true;
    Start();
    EXPECT_EQ(model->MaxLevel(), 1);
    EXPECT_TRUE(service->IsMaxLevel(1));
    ASSERT_TRUE(service->TryPourPotion(0, 1));
    service->UndoAction();
    service->RestartLevel();
    service->AddFlask();
    // The rules grant 1 undo, 1 restart and 2 flasks for free, yet in a bonus run each of these
    // boosters reports 0.
    EXPECT_EQ(games->calls, (std::vector<std::string>{"UndoBooster free 0", "RestartBooster free 0",
                                                      "AddFlaskBooster free 0"}));
    EXPECT_EQ(service->AvailableBoosters().size(), 0u) << "filled only by a loss";
}

TEST_F(PotionsServiceTest, ARestartDrawsANewRunFromItsFirstLevel) {
    Start();
    Solve();
    games->CloseDialog();
    // Plays level 2 again and spends the one free restart. Going back to level 1 is what
    // RestartAsync does below, which gives the sequence 1, 2, 2, 1.
    service->RestartLevel();
    ASSERT_EQ(model->FreeRestartLeft(), 0);
    auto restart = service->RestartAsync();
    EXPECT_TRUE(restart.IsCompletedSuccessfully());
    EXPECT_EQ(loaded, (std::vector<std::int32_t>{1, 2, 2, 1}));
    EXPECT_EQ(model->FreeRestartLeft(), 1) << "every counter back at 0";
}

TEST_F(PotionsServiceTest, RulesThatCannotStartARunAreLoggedAndNoLevelLoads) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"unreadable rules", "{ not json"},
        {"a difficulty without levels", R"({"levels":{"0":[]},"levelsPerSession":1})"},
    };
    for (const auto& [name, rules] : cases) {
        Start(rules);
        EXPECT_TRUE(loaded.empty()) << name;
        EXPECT_TRUE(model->Flasks().empty()) << name;
        EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Error, "[Game]"), 1u) << name;
        log.Clear();
    }
    // A bonus run over rules without bonus levels.
    games->bonusLevel = true;
    // There is a level under difficulty 0, but a bonus run does not fall back on it.
    Start(R"({"levels":{"0":[{"flasks":[[0]]}]},"levelsPerSession":1})");
    EXPECT_TRUE(loaded.empty());
    EXPECT_TRUE(log.Contains("Potions, no bonus levels"));
}

TEST_F(PotionsServiceTest, BoostersGoThroughTheContainerAndReadTheirFreeUsesLive) {
    Start();
    ASSERT_TRUE(service->TryPourPotion(1, 0));
    service->UndoAction();
    service->UndoAction(); // nothing to undo: the container is asked, the model counts no use
    service->AddFlask();
    service->RestartLevel();
    // The first undo spends the single free use, so the second request already reads 0.
    EXPECT_EQ(games->calls, (std::vector<std::string>{"UndoBooster free 1", "UndoBooster free 0",
                                                      "AddFlaskBooster free 2", "RestartBooster free 1"}));
    EXPECT_EQ(model->Flasks().size(), 3u) << "the added flask comes back with the restart";
    EXPECT_EQ(model->FreeRestartLeft(), 0);

    // Only the container decides: a refused booster changes nothing.
    games->grantBoosters = false;
    service->AddFlask();
    EXPECT_EQ(model->AddedFlasks(), 1);

    // A booster of another game is not this machine's to apply.
    class OtherBooster final : public IGameBooster {
        std::string IconAsset() const override { return "other"; }
        std::optional<Balance::CurrencyValue> Price() const override { return std::nullopt; }
        std::int32_t FreeCount() const override { return 1; }
    };
    const auto before = model->Flasks();
    // Goes to the service directly, past the container, so its own handling is tested: a booster
    // type it does not know and a null both leave the model as it was.
    service->ApplyBooster(std::make_shared<OtherBooster>());
    service->ApplyBooster(nullptr);
    EXPECT_EQ(model->Flasks(), before);
    EXPECT_EQ(model->AddedFlasks(), 1);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Games::Potions::Testing
