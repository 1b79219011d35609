/*
 * Drives the game's flow as a state machine, from Bootstrap through log-in and loading to the meta
 * screens and the mini-games. FireTrigger starts a transition without waiting; the handlers set up
 * in Configure then raise events or wait for their subscribers, each inside a frame that logs a
 * failure and restarts. Loading and Meta fire the next trigger themselves once their work is done.
 * A restart also cancels the token handed out by CancelOnRestart, and ignores other triggers until
 * Bootstrap is entered. Initialize must run before that token is asked for.
 */
#include "flow/orchestration/OrchestrationService.h"

#include "framework/common/extensions/DelegateExtensions.h"
#include "framework/logging/LogManager.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneManager.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/Waits.h"

namespace Quillmoor::Fablegrove::Orchestration {

using Common::DelegateExtensions;
using Platform::Tasks::CancellationTokenSource;
using Platform::Tasks::Outcome;
using Platform::Tasks::Task;

namespace {
std::string Name(State state) {
    return std::string(Platform::Json::EnumToString(state));
}

// Single mode: the loaded scene replaces the open ones; the project context survives.
Task<> DefaultSceneLoad(const std::string& sceneName) {
    return Platform::Engine::SceneManager::LoadSceneAsync(sceneName);
}
} // namespace

OrchestrationService::OrchestrationService() : OrchestrationService(SceneLoader{}) {}

// An empty loader selects the engine's scene manager, which is what the default constructor relies
// on; passing one replaces scene loading.
OrchestrationService::OrchestrationService(SceneLoader sceneLoader)
    : _log(LogManager::GetLogger(LogChannels::Orchestration)), _stateMachine(State::Bootstrap),
      _sceneLoader(sceneLoader ? std::move(sceneLoader) : SceneLoader(&DefaultSceneLoad)) {
    _stateMachine.DescribeWith(&Name, [](Trigger t) { return std::string(Platform::Json::EnumToString(t)); });
}

void OrchestrationService::Initialize() {
    AService::Initialize();
    _cancelOnRestart = NewRestartSource();
    // The platform's default rate.
    Platform::Engine::Application::SetTargetFrameRate(-1);
    Configure();
}

// After this CancelOnRestart throws again, as it does before Initialize.
void OrchestrationService::Dispose() {
    AService::Dispose();
    if (_cancelOnRestart) {
        Platform::Tasks::CancelAndDispose(*_cancelOnRestart);
        _cancelOnRestart.reset();
    }
}

Platform::Tasks::CancellationToken OrchestrationService::CancelOnRestart() const {
    if (!_cancelOnRestart) {
        throw Platform::Core::InvalidOperationException("The restart token exists from Initialize on");
    }
    return _cancelOnRestart->Token();
}

// Linked to the service's own token, so a request holding the restart token is cancelled by a
// restart and by the end of the service alike.
CancellationTokenSource OrchestrationService::NewRestartSource() {
    return CancellationTokenSource::CreateLinkedTokenSource(CancelWithService());
}

void OrchestrationService::FireTrigger(Trigger trigger) {
    // Drops everything during a restart, a second Restart included, so nothing can steer the
    // machine elsewhere before Bootstrap's entry handler clears the flag.
    if (_isRestarting) {
        return;
    }
    if (trigger == Trigger::Restart) {
        _isRestarting = true;
        auto previous = std::move(_cancelOnRestart);
        // The new source is in place before the old one is cancelled, so code that reacts to the
        // cancellation and asks for a token gets a live one.
        _cancelOnRestart = NewRestartSource();
        if (previous) {
            Platform::Tasks::CancelAndDispose(*previous);
        }
    }
    auto firing = Scope().Start(&OrchestrationService::FireTriggerSafeAsync, this, trigger);
    (void)firing;
}

Task<> OrchestrationService::FireTriggerSafeAsync(Trigger trigger) {
    // Nobody waits for this task, so a failed firing is taken as a value and logged here;
    // otherwise it would go unnoticed.
    const auto firing = co_await Outcome(_stateMachine.FireAsync(trigger));
    if (firing.Error()) {
        _log.Exception(firing.Error());
    }
}

// Wraps a handler for the state machine. The body and the transition are passed on by value, since
// RunFramed is a coroutine and may outlast the reference it was called with.
OrchestrationService::Machine::Action OrchestrationService::Frame(Body body) {
    return [this, body](const Transition& transition) {
        return Scope().Start(&OrchestrationService::RunFramed, this, body, transition);
    };
}

Task<> OrchestrationService::RunFramed(Body body, Transition transition) {
    co_await Platform::Tasks::SwitchToMainThread();
    // A body that throws before it has a task fails the same way as one whose task fails.
    const auto work = co_await Outcome(Platform::Tasks::Try(body, transition));
    // The failure ends here: the machine sees a finished handler and completes its transition,
    // while the restart leads back to Bootstrap. If a restart is already under way, this further
    // one is ignored.
    if (work.IsFaulted()) {
        _log.Exception(work.Error());
        Restart();
    }
}

Task<> OrchestrationService::LoadSceneAsync(Scene scene) {
    // The enum's text is the scene's name, so renaming an enumerator means renaming the scene. The
    // string lives in this frame until the load ends, which keeps the reference given to the
    // loader valid.
    const std::string name(Platform::Json::EnumToString(scene));
    _log.Info("Loading " + name + " scene STARTED");
    auto load = _sceneLoader(name);
    co_await load;
    _log.Info("Loading " + name + " scene FINISHED");
}

// Meta is a junction: it restores the main scene if needed, runs the entry handlers, then moves on
// to a screen chosen by where the player came from.
Task<> OrchestrationService::MetaEntryActionAsync(Transition transition) {
    const bool wasGame = transition.Source == State::Game;
    const bool wasGameBonusLevel = transition.Source == State::GameBonusLevel;
    if (wasGame || wasGameBonusLevel) {
        // Coming back from a mini-game scene.
        co_await Scope().Start(&OrchestrationService::LoadSceneAsync, this, Scene::Main);
        co_await Platform::Tasks::EndOfFrame();
    }
    // The flags mean "from Loading" and "from the bonus level". Coming from Loading gives true,
    // false and ends in Builder; from Game false, false and GameScreen; from GameBonusLevel false,
    // true and Merge.
    auto entry = DelegateExtensions::WhenAll(MetaEntryAsync, transition.Source == State::Loading, wasGameBonusLevel);
    co_await entry;
    if (wasGame) {
        ShowGames();
    } else if (wasGameBonusLevel) {
        PlayMergeField();
    } else {
        PlayBuilder();
    }
}

Task<> OrchestrationService::TransitionCompletedAsync(Transition transition) {
    _log.Info("Transition FINISHED " + Name(transition.Source) + " -> " + Name(transition.Destination));
    // Subscribers are promised the main thread, and the transition may have finished on another.
    co_await Platform::Tasks::SwitchToMainThread();
    StateTransitionComplete.Raise();
}

void OrchestrationService::Configure() {
    // For events without waiting: the handler is done as soon as the subscribers return. It keeps
    // a reference to the event, so only events that live as long as the machine may be passed.
    auto raise = [](Platform::Core::Event<>& event) {
        return [&event](const Transition&) {
            event.Raise();
            return Platform::Tasks::CompletedTask();
        };
    };
    // For events whose subscribers do work: the transition goes on only when all their tasks have
    // finished.
    auto await = [](Platform::Tasks::AsyncEvent<>& event) {
        return [&event](const Transition&) { return DelegateExtensions::WhenAll(event); };
    };

    // The machine starts here, so the entry handler does not run at start-up, only when a Restart
    // leads back.
    _stateMachine.Configure(State::Bootstrap)
        .PermitReentry(Trigger::Restart)
        .Permit(Trigger::LogInRequired, State::LogIn)
        .OnEntryAsync(Frame([this](const Transition&) {
            // Triggers are accepted again while the restart handlers run.
            _isRestarting = false;
            return DelegateExtensions::WhenAll(BootstrapRestartAsync);
        }))
        .OnExitAsync(Frame([this](const Transition&) -> Task<> {
            return Scope().Start(&OrchestrationService::BootstrapExitActionAsync, this);
        }));

    _stateMachine.Configure(State::LogIn)
        .Permit(Trigger::Restart, State::Bootstrap)
        .Permit(Trigger::LoggedIn, State::Loading)
        .OnEntryAsync(Frame(await(LogInEntryAsync)));

    // No trigger from outside is needed to go on, as the entry action fires LoadMeta itself.
    _stateMachine.Configure(State::Loading)
        .Permit(Trigger::Restart, State::Bootstrap)
        .Permit(Trigger::LoadMeta, State::Meta)
        .OnEntryAsync(Frame([this](const Transition&) {
            return Scope().Start(&OrchestrationService::LoadingEntryActionAsync, this);
        }));

    // The four screens below are substates and declare no Restart of their own; they rely on this
    // one.
    _stateMachine.Configure(State::Meta)
        .Permit(Trigger::Restart, State::Bootstrap)
        .Permit(Trigger::PlayBuilder, State::Builder)
        .Permit(Trigger::ShowGames, State::GameScreen)
        .Permit(Trigger::PlayMergeField, State::Merge)
        .OnEntryAsync(Frame([this](const Transition& t) {
            return Scope().Start(&OrchestrationService::MetaEntryActionAsync, this, t);
        }))
        .OnExitAsync(Frame(raise(MetaExit)));

    // A mini-game can be loaded from here or from GameScreen; Builder has no LoadGame.
    _stateMachine.Configure(State::Merge)
        .SubstateOf(State::Meta)
        .PermitReentry(Trigger::PlayMergeField)
        .Permit(Trigger::PlayBuilder, State::Builder)
        .Permit(Trigger::LoadGame, State::Game)
        .OnEntryAsync(Frame(await(MergeEntryAsync)))
        .OnExitAsync(Frame(raise(MergeExit)));

    _stateMachine.Configure(State::Builder)
        .SubstateOf(State::Meta)
        .Permit(Trigger::PlayMergeField, State::Merge)
        .Permit(Trigger::ShowGames, State::GameScreen)
        .Permit(Trigger::ShowSettings, State::Settings)
        .OnEntryAsync(Frame([this](const Transition& t) {
            // True only when coming straight from Merge.
            BuilderEntry.Raise(t.Source == State::Merge);
            return Platform::Tasks::CompletedTask();
        }))
        .OnExitAsync(Frame(raise(BuilderExit)));

    _stateMachine.Configure(State::GameScreen)
        .SubstateOf(State::Meta)
        .Permit(Trigger::PlayBuilder, State::Builder)
        .Permit(Trigger::ShowSettings, State::Settings)
        .Permit(Trigger::LoadGame, State::Game)
        .OnEntryAsync(Frame(raise(GameScreenEntry)))
        .OnExitAsync(Frame(raise(GameScreenExit)));

    // Opened from Builder or GameScreen; the trigger decides which of them follows, whichever it
    // was opened from.
    _stateMachine.Configure(State::Settings)
        .SubstateOf(State::Meta)
        .Permit(Trigger::ShowGames, State::GameScreen)
        .Permit(Trigger::PlayBuilder, State::Builder)
        .OnEntryAsync(Frame(raise(SettingsEntry)))
        .OnExitAsync(Frame(raise(SettingsExit)));

    _stateMachine.Configure(State::Game)
        .PermitReentry(Trigger::RestartGame)
        .Permit(Trigger::Restart, State::Bootstrap)
        .Permit(Trigger::PlayGameBonusLevel, State::GameBonusLevel)
        .Permit(Trigger::LoadMeta, State::Meta)
        .OnEntryAsync(Frame(await(GameEntryAsync)))
        .OnExitAsync(Frame([this](const Transition& t) {
            // RestartGame re-enters Game, so this exit sees Game as its destination: it waits for
            // the restart handlers and does not raise GameExit, and the entry handlers then run
            // again.
            if (t.Destination == State::Game) {
                return DelegateExtensions::WhenAll(GameRestartAsync);
            }
            GameExit.Raise();
            return Platform::Tasks::CompletedTask();
        }));

    // LoadMeta from here reports GameBonusLevel as the source, which is how MetaEntryActionAsync
    // knows to return to Merge instead of GameScreen.
    _stateMachine.Configure(State::GameBonusLevel)
        .SubstateOf(State::Game)
        .Permit(Trigger::Restart, State::Bootstrap)
        .Permit(Trigger::LoadMeta, State::Meta)
        .OnEntryAsync(Frame(await(GameBonusLevelEntryAsync)));

    _stateMachine.OnTransitioned([this](const Transition& t) {
        _log.Info("Transition STARTED: " + Name(t.Source) + " -> " + Name(t.Destination) + " ");
    });
    _stateMachine.OnTransitionCompletedAsync([this](const Transition& t) {
        return Scope().Start(&OrchestrationService::TransitionCompletedAsync, this, t);
    });
    // Such an error has no caller to go to, so it is logged.
    _stateMachine.OnQueuedFailure([this](std::exception_ptr error) { _log.Exception(error); });
}

Task<> OrchestrationService::BootstrapExitActionAsync() {
    // The main scene is loaded before the exit handlers start, so they can count on it. If loading
    // fails they are skipped, and the frame restarts.
    co_await Scope().Start(&OrchestrationService::LoadSceneAsync, this, Scene::Main);
    auto exit = DelegateExtensions::WhenAll(BootstrapExitAsync);
    co_await exit;
}

Task<> OrchestrationService::LoadingEntryActionAsync() {
    auto entry = DelegateExtensions::WhenAll(LoadingEntryAsync);
    co_await entry;
    // Reached only when every loading handler succeeded; a failure goes to the frame, which
    // restarts instead of showing Meta.
    LoadMeta();
}

} // namespace Quillmoor::Fablegrove::Orchestration
