/*
 * Turns navigation calls into triggers for one state machine and lets the rest of the game follow
 * the screen changes through public events. The interface methods hold no logic of their own: they
 * pass a Trigger to FireTrigger, and ActiveState reports where the machine stands. Entry and exit
 * actions are coroutines wrapped by Frame, so an action that fails leads back to the Restart
 * trigger. Work that must not survive a restart takes its token from CancelOnRestart.
 */
#pragma once

#include "flow/orchestration/IOrchestrationModel.h"
#include "flow/orchestration/IOrchestrationService.h"
#include "flow/orchestration/IRestartService.h"
#include "framework/common/bases/AService.h"
#include "framework/logging/Log.h"
#include "platform/fsm/StateMachine.h"
#include "platform/json/EnumNames.h"
#include "platform/tasks/AsyncEvent.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Quillmoor::Fablegrove::Orchestration {

// The one place that moves the game between its screens.
class OrchestrationService final : public Common::AService,
                                   public IOrchestrationService,
                                   public IOrchestrationModel,
                                   public IRestartService {
public:
    using Interfaces = Platform::Di::Types<IOrchestrationService, IOrchestrationModel, IRestartService,
                                           Platform::Di::IInitializable, Platform::Di::IDisposable>;

    // The inputs of the state machine; the screens themselves are listed in State. A new trigger
    // also has to be added to the name list below, which is written out by hand.
    enum class Trigger {
        Restart = 0,
        LogInRequired = 1,
        LoggedIn = 2,
        LoadMeta = 3,
        PlayMergeField = 4,
        PlayBuilder = 5,
        ShowGames = 6,
        LoadGame = 7,
        PlayGameBonusLevel = 8,
        ShowSettings = 9,
        RestartGame = 10,
    };
    FG_JSON_NESTED_ENUM(Trigger, Restart, LogInRequired, LoggedIn, LoadMeta, PlayMergeField, PlayBuilder, ShowGames,
                        LoadGame, PlayGameBonusLevel, ShowSettings, RestartGame)

    enum class Scene { Start = 0, Main = 1 };
    FG_JSON_NESTED_ENUM(Scene, Start, Main)

    using Machine = Platform::Fsm::StateMachine<State, Trigger>;
    // Loads a scene by name in single mode; the engine's scene manager unless replaced (tests).
    using SceneLoader = std::function<Platform::Tasks::Task<>(const std::string& sceneName)>;

    OrchestrationService();
    // The loader has to hold a callable, because calling an empty std::function throws
    // std::bad_function_call.
    explicit OrchestrationService(SceneLoader sceneLoader);

    void Initialize() override;
    void Dispose() override;

    // IOrchestrationService
    void PlayMergeField() override { FireTrigger(Trigger::PlayMergeField); }
    void PlayBuilder() override { FireTrigger(Trigger::PlayBuilder); }
    void ShowGames() override { FireTrigger(Trigger::ShowGames); }
    void LoadGame() override { FireTrigger(Trigger::LoadGame); }
    void RestartGame() override { FireTrigger(Trigger::RestartGame); }
    void LoadMeta() override { FireTrigger(Trigger::LoadMeta); }
    void ShowSettings() override { FireTrigger(Trigger::ShowSettings); }

    // Triggers the interface lacks.
    void Restart() override { FireTrigger(Trigger::Restart); }
    // Restart overrides a base method, but this trigger and the two below do not, so firing them
    // takes the concrete class.
    void LogInRequired() { FireTrigger(Trigger::LogInRequired); }
    void LoggedIn() { FireTrigger(Trigger::LoggedIn); }
    void PlayGameBonusLevel() { FireTrigger(Trigger::PlayGameBonusLevel); }

    // IOrchestrationModel
    State ActiveState() const override { return _stateMachine.State(); }
    bool IsRestarting() const override { return _isRestarting; }

    // IRestartService
    Platform::Tasks::CancellationToken CancelOnRestart() const override;

    // The events from here to GameExit are fields of this class, so a subscriber needs the service
    // itself and cannot reach them through an interface pointer.
    Platform::Tasks::AsyncEvent<> BootstrapRestartAsync;
    Platform::Tasks::AsyncEvent<> BootstrapExitAsync;
    Platform::Tasks::AsyncEvent<> LogInEntryAsync;
    Platform::Tasks::AsyncEvent<> LoadingEntryAsync;
    // (isFirstEntry, wasGameBonusLevel)
    Platform::Tasks::AsyncEvent<bool, bool> MetaEntryAsync;
    Platform::Core::Event<> MetaExit;
    Platform::Tasks::AsyncEvent<> MergeEntryAsync;
    Platform::Core::Event<> MergeExit;
    // (wasMerge)
    Platform::Core::Event<bool> BuilderEntry;
    Platform::Core::Event<> BuilderExit;
    Platform::Core::Event<> GameScreenEntry;
    Platform::Core::Event<> GameScreenExit;
    Platform::Core::Event<> SettingsEntry;
    Platform::Core::Event<> SettingsExit;
    Platform::Tasks::AsyncEvent<> GameEntryAsync;
    Platform::Tasks::AsyncEvent<> GameRestartAsync;
    Platform::Tasks::AsyncEvent<> GameBonusLevelEntryAsync;
    Platform::Core::Event<> GameExit;

private:
    using Transition = Machine::Transition;
    using Body = std::function<Platform::Tasks::Task<>(const Transition&)>;

    // The coroutines below run in the service's scope (started with Scope().Start).
    void FireTrigger(Trigger trigger);
    Platform::Tasks::Task<> FireTriggerSafeAsync(Trigger trigger);
    void Configure();
    // The frame every entry and exit action runs in: main thread, cancellation swallowed, any other
    // failure logged and answered with Restart.
    Machine::Action Frame(Body body);
    // Both parameters are taken by value, so the coroutine keeps its own copies while it is
    // suspended. A Body receives its Transition by reference, so this copy has to live until the
    // body's task has ended.
    Platform::Tasks::Task<> RunFramed(Body body, Transition transition);
    Platform::Tasks::Task<> LoadSceneAsync(Scene scene);
    Platform::Tasks::Task<> BootstrapExitActionAsync();
    Platform::Tasks::Task<> LoadingEntryActionAsync();
    // The transition tells which state was left, which the wasGameBonusLevel argument of
    // MetaEntryAsync depends on.
    Platform::Tasks::Task<> MetaEntryActionAsync(Transition transition);
    Platform::Tasks::Task<> TransitionCompletedAsync(Transition transition);
    Platform::Tasks::CancellationTokenSource NewRestartSource();

    bool _isRestarting = false;
    Log _log;
    // Members are built in this order and destroyed in reverse, so the scene loader is already
    // gone when the machine is destroyed.
    Machine _stateMachine;
    // A cancelled source stays cancelled, so work begun after a restart needs a token from a new
    // source.
    std::optional<Platform::Tasks::CancellationTokenSource> _cancelOnRestart;
    SceneLoader _sceneLoader;
};

} // namespace Quillmoor::Fablegrove::Orchestration
