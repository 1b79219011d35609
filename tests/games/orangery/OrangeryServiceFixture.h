#pragma once

#include "flow/network/HttpRequestService.h"
#include "framework/appstate/IAppStateService.h"
#include "framework/common/storage/DefaultJsonSerializer.h"
#include "games/common/IGameContainer.h"
#include "games/orangery/OrangeryModel.h"
#include "games/orangery/OrangeryMonoInstaller.h"
#include "games/orangery/OrangeryService.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/tasks/Task.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/games/ShippedAssets.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Games::Orangery::Testing {

// The hub as the orangery sees it, driven by the test: each level end waits until the test lets its result
// dialog go, and boosters are granted or refused as told.
class ScriptedGameContainer final : public Common::IGameContainer {
public:
    struct Completion {
        bool win = false;
        std::int32_t level = 0;
        std::function<void()> callback;
    };

    void RegisterGameMachine(std::shared_ptr<Common::IGameMachine> gameMachine) override {
        // Stored before the event is raised, so a handler that asks for GameMachine() already
        // finds the machine.
        _machine = gameMachine;
        GameRegistered.Raise();
    }
    void CompleteLevel(bool win, std::int32_t level, std::function<void()> callback = {}) override {
        completions.push_back({win, level, std::move(callback)});
    }
    Platform::Tasks::Task<> CompleteLevelAsync(bool win, std::int32_t level) override {
        // Recorded without a callback, so a Settle() on this entry does nothing, and the returned
        // task is already complete.
        CompleteLevel(win, level);
        return Platform::Tasks::CompletedTask();
    }
    std::shared_ptr<Common::IReadOnlyGameMachine> GameMachine() const override { return _machine.lock(); }
    bool IsBonusLevel() const override { return bonusLevel; }
    void TryApplyBooster(std::shared_ptr<Common::IGameBooster> booster, std::function<void(bool)> callback = {}) override {
        // The booster is applied or refused before the callback runs, so the callback sees the
        // model already changed.
        const bool applied = Apply(booster);
        if (callback) {
            callback(applied);
        }
    }
    Platform::Tasks::Task<bool> TryApplyBoosterAsync(std::shared_ptr<Common::IGameBooster> booster) override {
        return Platform::Tasks::FromResult(Apply(booster));
    }

    // The result dialog of the latest level end has gone.
    void Settle() {
        // A failed ASSERT returns from Settle() alone, before back() is called on an empty list;
        // the calling test still runs on.
        ASSERT_FALSE(completions.empty());
        if (completions.back().callback) {
            // The entry stays in the list, so a second Settle() without a new level end would run
            // the same callback again.
            completions.back().callback();
        }
    }

    bool bonusLevel = false;
    bool grantBoosters = true;
    std::vector<Completion> completions;
    std::vector<std::shared_ptr<Common::IGameBooster>> asked;

private:
    bool Apply(const std::shared_ptr<Common::IGameBooster>& booster) {
        // Noted before the decision, so refused requests show up in `asked` too.
        asked.push_back(booster);
        const auto machine = _machine.lock();
        if (!grantBoosters || !machine) {
            return false;
        }
        machine->ApplyBooster(booster);
        return true;
    }

    // Weak, so the hub does not keep the machine alive; GameMachine() gives null once its owners
    // have let go.
    std::weak_ptr<Common::IGameMachine> _machine;
};

// The modal state, switched by the test as dialogs would.
class ScriptedAppState final : public AppState::IAppStateService {
public:
    bool IsModal() const override { return _modal; }
    void SetIsModal(bool value) override {
        // Setting the current value again raises nothing; Start with modal false is therefore
        // silent.
        if (_modal != value) {
            _modal = value;
            StateChanged.Raise(value);
        }
    }

private:
    bool _modal = false;
};

// Rules of three levels (`firstTarget`, 3 and 4 flowers to win), three lives, one free use of each booster.
inline std::string ThreeLevelRules(int firstTarget = 2) {
    std::string json = R"({"maxHealth":3,"freeHealthBoosterUsesPerSession":1,"freeMagnetBoosterUsesPerSession":1,)"
                       R"("freeDestroyWaspBoosterUsesPerSession":1,"healthBoosterPrice":{"type":"hard","value":2},)"
                       R"("magnetBoosterPrice":{"type":"token","value":5},"magnetBoosterCount":3,)"
                       R"("destroyEnemyBoosterCount":2,"levels":[)";
    const int targets[] = {firstTarget, 3, 4};
    for (const int& flowers : targets) {
        // The address comparison is false for the first element alone, so a comma goes before the
        // second and third levels and none leads the list.
        json += &flowers != targets ? "," : "";
        json += R"({"spawners":[{"weight":1,"isEnabled":true,"dropVariants":[{"weight":1,"id":"flower"}]}],)";
        json += R"("flowerSpeed":2,"waspSpeed":2,"secondsForSpawn":1,"flowerToWin":)" + std::to_string(flowers) + "}";
    }
    json += R"(],"bonusLevels":[{"spawners":[{"weight":1,"isEnabled":true,"dropVariants":[{"weight":1,"id":"flower"}]}],)";
    json += R"("flowerSpeed":2,"waspSpeed":2,"secondsForSpawn":1,"flowerToWin":7}]})";
    return json;
}

// The orangery scene's bindings, made by its installer, against the scripted hub and modal state.
class OrangeryServiceTest : public Platform::Testing::EngineTest {
protected:
    void Start(std::string rules = ThreeLevelRules(), bool bonusLevel = false, bool modal = false) {
        gameContainer->bonusLevel = bonusLevel;
        // The bonus flag and modal state are set before Initialize, so a value read while the
        // scene starts is already the one asked for.
        appState->SetIsModal(modal);
        container.Bind<Analytics::IAnalyticsService>().FromInstance(
            std::make_shared<Fablegrove::Testing::FakeAnalyticsService>());
        container.BindInterfacesTo<Fablegrove::Common::DefaultJsonSerializer>().AsSingle();
        container.BindInterfacesTo<Network::HttpRequestService>().AsSingle();
        container.Bind<Common::IGameContainer, Common::IReadOnlyGameContainer>().FromInstance(gameContainer);
        container.Bind<AppState::IAppStateService>().FromInstance(appState);
        auto& installer = Platform::Engine::GameObject::Create("Installer").AddComponent<OrangeryMonoInstaller>();
        installer.OrangeryConfig =
            std::make_shared<const Platform::Assets::TextAsset>(Platform::Assets::TextAsset{"orangery", std::move(rules)});
        installer.InstallInto(container);
        container.ResolveRoots();
        container.Initialize();
        model = container.Resolve<OrangeryModel>();
        service = container.Resolve<OrangeryService>();
        // Counting begins after Initialize, so `cleared` and `levelsLoaded` hold what the service
        // raises once the scene is running.
        destroyAll = service->DestroyAllObjects.Subscribe([this] { ++cleared; });
        levelLoaded = service->LevelLoaded.Subscribe([this](std::int32_t level) { levelsLoaded.push_back(level); });
    }
    ~OrangeryServiceTest() override { Dispose(); }
    void Dispose() {
        // A test may dispose the scene early; the flag keeps the destructor from disposing the
        // container a second time.
        if (!disposed) {
            disposed = true;
            container.Dispose();
        }
    }

    // Declared first, so it is built before the other members and destroyed after them.
    Platform::Testing::LogCapture console;
    std::shared_ptr<ScriptedGameContainer> gameContainer = std::make_shared<ScriptedGameContainer>();
    std::shared_ptr<ScriptedAppState> appState = std::make_shared<ScriptedAppState>();
    Platform::Di::DiContainer container;
    // Shared ownership keeps the model and service readable after Dispose().
    std::shared_ptr<OrangeryModel> model;
    std::shared_ptr<OrangeryService> service;
    bool disposed = false;
    int cleared = 0;
    std::vector<std::int32_t> levelsLoaded;
    // Declared after the service and the counters, so the subscriptions are destroyed before what
    // their handlers write to.
    Platform::Core::Subscription destroyAll;
    Platform::Core::Subscription levelLoaded;
};

} // namespace Quillmoor::Fablegrove::Games::Orangery::Testing
