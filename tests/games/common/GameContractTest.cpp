/*
 * Tests the contract between a mini-game and the container that hosts it, from both sides. The
 * game registers itself, reports each finished level and loads the next one when the container
 * calls back; the container passes boosters to the registered game. The test game's view runs
 * against a recording container that holds the callbacks until told otherwise, and the stand-alone
 * container runs against a machine that only counts. A last test loads a real scene, where the
 * installer and injection join the two.
 */
#include "games/common/MockGameContainer.h"
#include "games/common/MockGameMonoInstaller.h"
#include "games/test/TestGameView.h"
#include "platform/di/Context.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "platform/render/Text.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Games::Testing {
namespace {

using Common::IGameBooster;
using Common::IGameContainer;
using Common::IGameMachine;
using Common::MockGameContainer;
using Platform::Engine::GameObject;
using Test::TestGameView;

// A container that writes down what the machine tells it and holds the callbacks until the test lets the
// "dialog" go.
class RecordingGameContainer final : public IGameContainer {
public:
    // The machine is stored before the event is raised, so a listener can already read it through
    // GameMachine().
    void RegisterGameMachine(std::shared_ptr<IGameMachine> gameMachine) override {
        machine = gameMachine;
        calls.push_back("register");
        GameRegistered.Raise();
    }
    void CompleteLevel(bool win, std::int32_t level, std::function<void()> callback) override {
        calls.push_back(std::string(win ? "won " : "lost ") + std::to_string(level));
        // The callback is kept and not run, which leaves the game waiting as it would behind an
        // open dialog.
        pending.push_back(std::move(callback));
    }
    Platform::Tasks::Task<> CompleteLevelAsync(bool, std::int32_t) override { return Platform::Tasks::CompletedTask(); }
    // Gives null once the machine has been destroyed, since only a weak reference is held.
    std::shared_ptr<Common::IReadOnlyGameMachine> GameMachine() const override { return machine.lock(); }
    bool IsBonusLevel() const override { return false; }
    void TryApplyBooster(std::shared_ptr<IGameBooster>, std::function<void(bool)>) override {}
    Platform::Tasks::Task<bool> TryApplyBoosterAsync(std::shared_ptr<IGameBooster>) override {
        return Platform::Tasks::FromResult(false);
    }

    // Runs the oldest waiting callback. It is taken out of the list first, so a callback that
    // completes another level can append to `pending` without disturbing this call. At least one
    // must be waiting, as front() on an empty vector is undefined; an empty callback is simply
    // dropped.
    void CloseDialog() {
        auto callback = std::move(pending.front());
        pending.erase(pending.begin());
        if (callback) {
            callback();
        }
    }

    std::weak_ptr<IGameMachine> machine;
    std::vector<std::string> calls;
    std::vector<std::function<void()>> pending;
};

// A machine that counts what the container hands it.
class CountingMachine final : public IGameMachine {
public:
    // Keeps the boosters themselves, so tests can check both how many arrived and which came last.
    void ApplyBooster(const std::shared_ptr<IGameBooster>& booster) override { applied.push_back(booster); }
    Platform::Tasks::Task<> RestartAsync() override { return Platform::Tasks::CompletedTask(); }
    void Exit() override {}
    std::vector<std::shared_ptr<IGameBooster>> AvailableBoosters() const override { return {}; }
    std::int32_t Level() const override { return 1; }
    bool IsMaxLevel(std::int32_t) const override { return false; }

    std::vector<std::shared_ptr<IGameBooster>> applied;
};

// A booster with a free choice of price and free count. The test game does not know this type, so
// it also serves as the foreign booster there.
class PricedBooster final : public IGameBooster {
public:
    PricedBooster(std::optional<Balance::CurrencyValue> price, std::int32_t freeCount)
        : _price(price), _freeCount(freeCount) {}
    std::string IconAsset() const override { return "icon"; }
    std::optional<Balance::CurrencyValue> Price() const override { return _price; }
    std::int32_t FreeCount() const override { return _freeCount; }

private:
    std::optional<Balance::CurrencyValue> _price;
    std::int32_t _freeCount;
};

// The test game on its own object, injected by hand with a recording container.
class TestGameViewTest : public Platform::Testing::EngineTest {
protected:
    // The label and the level subscription are set before Init and the first frame, because the
    // view writes its label and announces level 1 when it starts. Subscribing later would miss
    // that first entry in `loaded`.
    TestGameViewTest() {
        auto& object = GameObject::Create("Test game");
        label = &object.AddComponent<Platform::Render::Text>();
        view = &object.AddComponent<TestGameView>();
        view->TextLevel = label;
        levels = view->LevelLoaded.Subscribe([this](std::int32_t level) { loaded.push_back(level); });
        view->Init(container);
        Step();
    }

    std::shared_ptr<RecordingGameContainer> container = std::make_shared<RecordingGameContainer>();
    Platform::Render::Text* label = nullptr;
    TestGameView* view = nullptr;
    std::vector<std::int32_t> loaded;
    Platform::Core::Subscription levels;
};

TEST_F(TestGameViewTest, RegistersWhenInjectedAndShowsLevelOneWhenItStarts) {
    EXPECT_EQ(container->calls, std::vector<std::string>{"register"});
    // The cast gives both sides the same interface type, so that the addresses compare as one
    // object.
    EXPECT_EQ(container->GameMachine().get(), static_cast<Common::IReadOnlyGameMachine*>(view));
    EXPECT_EQ(label->Value, "Level 1");
    EXPECT_EQ(loaded, std::vector<std::int32_t>{1});
}

TEST_F(TestGameViewTest, AWinReportsTheFinishedLevelAndTheNextLevelLoadsAfterTheDialog) {
    view->OnButtonWinClick();
    container->CloseDialog();
    // The first win reported level 1, and closing its dialog loaded level 2. This one reports 2
    // and raises Level() to 3 straight away, while label and LevelLoaded wait for the callback.
    view->OnButtonWinClick();
    EXPECT_EQ(view->Level(), 3) << "the level moves on at once";
    EXPECT_EQ(label->Value, "Level 2") << "the label waits for the dialog";
    container->CloseDialog();

    view->OnButtonWinClick();
    container->CloseDialog();
    EXPECT_EQ(container->calls, (std::vector<std::string>{"register", "won 1", "won 2", "won 3"}));
    EXPECT_EQ(label->Value, "Level 4");
    EXPECT_EQ(loaded, (std::vector<std::int32_t>{1, 2, 3, 4}));
}

TEST_F(TestGameViewTest, ALossReportsTheCurrentLevelAndLoadsItAgain) {
    view->OnButtonWinClick();
    container->CloseDialog();
    // The level is 2 after one win. The loss reports 2 and leaves the number alone, and the
    // callback loads 2 a second time, hence 1, 2, 2.
    view->OnButtonLoseClick();
    container->CloseDialog();
    EXPECT_EQ(container->calls.back(), "lost 2");
    EXPECT_EQ(view->Level(), 2);
    EXPECT_EQ(loaded, (std::vector<std::int32_t>{1, 2, 2}));

    // A reset goes back to level 1 directly, with no dialog to close.
    view->OnButtonResetClick();
    EXPECT_EQ(view->Level(), 1);
    EXPECT_EQ(label->Value, "Level 1");
}

TEST_F(TestGameViewTest, TheLastLevelIsFiveButTheGameGoesOnPastIt) {
    // Only 5 itself counts as the last level; it is an exact match and not a lower bound, so 6
    // gives false again.
    for (const auto& [level, isMax] : std::vector<std::pair<int, bool>>{{4, false}, {5, true}, {6, false}}) {
        EXPECT_EQ(view->IsMaxLevel(level), isMax) << level;
    }
    for (int i = 0; i < 5; ++i) {
        view->OnButtonWinClick();
        container->CloseDialog();
    }
    EXPECT_EQ(view->Level(), 6);
    EXPECT_EQ(label->Value, "Level 6");
}

TEST_F(TestGameViewTest, ACallbackAfterTheViewIsGoneDoesNothing) {
    view->OnButtonWinClick();
    // The container still holds the callback when the view is destroyed, and a frame passes before
    // the dialog closes. The callback therefore has to notice that its view is gone; otherwise it
    // would load level 2 on a dead object. `view` itself must not be used from here on.
    Destroy(view->GetGameObject());
    Step();
    container->CloseDialog();
    EXPECT_EQ(loaded, std::vector<std::int32_t>{1});
}

TEST_F(TestGameViewTest, OffersANewPaidRestartBoosterOnEveryRead) {
    // Both lists stay alive until the comparison. If the first were released early, the second
    // booster could get the same address and look like the same object.
    const auto first = view->AvailableBoosters();
    const auto second = view->AvailableBoosters();
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(first[0], second[0]);
    EXPECT_NE(dynamic_cast<TestGameView::RestartBooster*>(first[0].get()), nullptr);
    EXPECT_EQ(first[0]->IconAsset(), "TestGame_restart");
    EXPECT_EQ(first[0]->Price(), Balance::CurrencyValue(Balance::CurrencyType::Hard, 2));
    EXPECT_EQ(first[0]->FreeCount(), 0);
}

TEST_F(TestGameViewTest, AppliesOnlyItsOwnBoosterAndNeverChangesTheLevel) {
    Platform::Testing::LogCapture console;
    // The game's own booster type is accepted and logs a message. The other type is refused with
    // an error that names it, and neither call throws.
    view->ApplyBooster(view->AvailableBoosters()[0]);
    view->ApplyBooster(std::make_shared<PricedBooster>(std::nullopt, 0));
    EXPECT_EQ(console.Count(Platform::Core::ConsoleLevel::Message, "Restart level"), 1u);
    EXPECT_EQ(console.Count(Platform::Core::ConsoleLevel::Error, "Not implemented apply booster type: "), 1u);
    EXPECT_TRUE(console.Contains("PricedBooster"));
    EXPECT_EQ(view->Level(), 1);
}

TEST_F(TestGameViewTest, ARestartTakesOneSecond) {
    auto restart = view->RestartAsync();
    // After 59 frames the second is not yet over, and after 61 it is. The 60th frame is left
    // unchecked, so rounding in the frame times cannot upset the test.
    StepFrames(59);
    EXPECT_FALSE(restart.IsCompleted());
    StepFrames(2);
    EXPECT_TRUE(restart.IsCompletedSuccessfully());
}

class MockGameContainerTest : public Platform::Testing::EngineTest {
protected:
    // Both events and the callbacks of the tests write to one list, so their order relative to
    // each other can be checked.
    MockGameContainerTest() {
        registered = container.GameRegistered.Subscribe([this] { events.push_back("registered"); });
        completed = container.LevelCompleted.Subscribe([this] { events.push_back("completed"); });
    }

    // Declared before the subscriptions, so it is destroyed after them.
    MockGameContainer container;
    std::shared_ptr<CountingMachine> machine = std::make_shared<CountingMachine>();
    std::vector<std::string> events;
    Platform::Core::Subscription registered;
    Platform::Core::Subscription completed;
};

TEST_F(MockGameContainerTest, AWinAndALossAreBothJustACompletionAndTheCallback) {
    container.RegisterGameMachine(machine);
    for (const bool win : {true, false}) {
        container.CompleteLevel(win, 3, [this] { events.push_back("callback"); });
    }
    // The callback may be left out. The completion is still raised, with nothing after it.
    container.CompleteLevel(false, 3);
    auto awaited = container.CompleteLevelAsync(true, 4);
    EXPECT_TRUE(awaited.IsCompletedSuccessfully());
    // Four completions in all: two followed by their callback, one without a callback and one from
    // the awaited form.
    EXPECT_EQ(events, (std::vector<std::string>{"registered", "completed", "callback", "completed", "callback",
                                                "completed", "completed"}));
    EXPECT_FALSE(container.IsBonusLevel());
}

TEST_F(MockGameContainerTest, EveryBoosterIsAppliedFreeBeforeTheAnswer) {
    container.RegisterGameMachine(machine);
    // A price nobody has earned, no price at all, and a zero price with free uses left: the
    // stand-alone container looks at none of it and applies each one.
    const std::vector<std::shared_ptr<IGameBooster>> boosters = {
        std::make_shared<PricedBooster>(Balance::CurrencyValue(Balance::CurrencyType::Hard, 1000000), 0),
        std::make_shared<PricedBooster>(std::nullopt, 0),
        std::make_shared<PricedBooster>(Balance::CurrencyValue(Balance::CurrencyType::Energy, 0), 3),
    };
    for (const auto& booster : boosters) {
        auto answer = container.TryApplyBoosterAsync(booster);
        // The task must be finished on return. No frame is run in this test, so one that waited
        // for the next frame would never complete.
        ASSERT_TRUE(answer.IsCompletedSuccessfully()) << "without yielding";
        EXPECT_TRUE(answer.Result());
        ASSERT_FALSE(machine->applied.empty());
        EXPECT_EQ(machine->applied.back(), booster);
    }
    std::vector<bool> answers;
    container.TryApplyBooster(boosters[0], [&answers](bool applied) { answers.push_back(applied); });
    // The answer callback is optional, and the booster is applied all the same.
    container.TryApplyBooster(boosters[1]);
    EXPECT_EQ(answers, std::vector<bool>{true});
    // Three through the awaited form and two through the callback form.
    EXPECT_EQ(machine->applied.size(), 5u);
}

TEST_F(MockGameContainerTest, WithoutAMachineABoosterIsRefusedAndLogged) {
    Platform::Testing::LogCapture console;
    const auto booster = std::make_shared<PricedBooster>(std::nullopt, 1);
    std::vector<bool> answers;
    // The caller still gets an answer, false, so it is not left waiting when there is no game.
    container.TryApplyBooster(booster, [&answers](bool applied) { answers.push_back(applied); });
    auto answer = container.TryApplyBoosterAsync(booster);
    EXPECT_EQ(answers, std::vector<bool>{false});
    ASSERT_TRUE(answer.IsCompletedSuccessfully());
    EXPECT_FALSE(answer.Result());
    // One line for each of the two requests.
    EXPECT_EQ(console.Count("Failed to apply booster: no game is registered"), 2u);
}

TEST_F(MockGameContainerTest, KeepsTheLatestMachineWithoutOwningIt) {
    auto later = std::make_shared<CountingMachine>();
    container.RegisterGameMachine(machine);
    container.RegisterGameMachine(later);
    EXPECT_EQ(events, (std::vector<std::string>{"registered", "registered"}));
    EXPECT_EQ(container.GameMachine(), later);
    // Drops the only owning reference. Had the container shared ownership, the machine would live
    // on and still be returned.
    later.reset();
    EXPECT_EQ(container.GameMachine(), nullptr) << "a machine that is gone reads as none";
}

// A game scene started by itself: its installer binds the stand-alone container in the scene's own
// container, and the test game registers with it.
TEST(MockGameSceneTest, TheTestGameRegistersWithTheSceneContainer) {
    Platform::Engine::Engine engine;
    // The project context template and the scene are registered under their names first, since the
    // runtime and LoadScene look them up afterwards.
    Platform::Engine::Templates::Register("ProjectContext", [] {
        auto root = GameObject::CreateDetached("ProjectContext");
        root->AddComponent<Platform::Di::ProjectContext>();
        return root;
    });
    // The installer sits on the same object as the scene context, and the game on another one, so
    // the game can only reach the container through injection.
    Platform::Engine::SceneManager::RegisterScene("TestGame", [](Platform::Engine::Scene&) {
        auto& context = GameObject::Create("SceneContext");
        context.AddComponent<Platform::Di::SceneContext>();
        context.AddComponent<Common::MockGameMonoInstaller>();
        GameObject::Create("Game").AddComponent<TestGameView>();
    });
    // Made after the engine it refers to and therefore destroyed before it, and made before the
    // scene loads so that the scene's objects are injected.
    Platform::Di::ContextRuntime runtime(engine);
    Platform::Engine::SceneManager::LoadScene("TestGame");

    auto* scene = runtime.SceneContainer(Platform::Engine::SceneManager::ActiveScene());
    ASSERT_NE(scene, nullptr);
    auto container = scene->Resolve<IGameContainer>();
    // Resolving the interface alone would not tell which container was bound; the cast shows that
    // it is the stand-alone one.
    EXPECT_NE(std::dynamic_pointer_cast<MockGameContainer>(container), nullptr);
    // The read-only interface has to lead to the same object. Two separate instances would let a
    // reader miss the game registered with the other.
    EXPECT_EQ(scene->Resolve<Common::IReadOnlyGameContainer>().get(),
              static_cast<Common::IReadOnlyGameContainer*>(container.get()));
    auto* view = Platform::Engine::FindObjectOfType<TestGameView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(container->GameMachine().get(), static_cast<Common::IReadOnlyGameMachine*>(view));
    // The binding belongs to the scene alone. TryResolve gives null for a type that is not bound,
    // so its absence from the project container can be checked this way.
    EXPECT_EQ(runtime.ProjectContainer().TryResolve<IGameContainer>(), nullptr);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Games::Testing
