/*
 * Keeps at most one loading screen up by counting requests. Show adds one and may swap the view
 * for a higher kind; Hide takes one off and destroys the view when none is left. The same two
 * calls move the start and finish times that LoadTime reads.
 */
#include "presentation/loadingscreen/LoadingScreenService.h"

#include "framework/logging/LogManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/json/EnumNames.h"
#include "platform/tasks/Waits.h"

#include <cmath>
#include <fmt/format.h>

namespace Quillmoor::Fablegrove::LoadingScreen {

using Platform::Core::DateTime;
using Platform::Core::TimeSpan;

namespace {

// A value without a name is logged as its number.
std::string NameOf(LoadingScreenType type) {
    auto name = Platform::Json::EnumToString(type);
    return name.empty() ? std::to_string(static_cast<int>(type)) : std::string(name);
}

bool IsSet(DateTime time) {
    return time.Ticks() != 0;
}

} // namespace

std::optional<std::string> LoadingScreenService::Config::TryGetTemplate(LoadingScreenType type) {
    // The lookup is built on first use and kept, so later edits to LoadingScreens have no effect.
    // If a kind is listed twice, emplace keeps the first entry.
    if (!_map) {
        _map.emplace();
        for (const auto& entry : LoadingScreens) {
            _map->emplace(entry.Type, entry.TemplateAddress);
        }
    }
    auto it = _map->find(type);
    if (it == _map->end() || it->second.empty()) {
        return std::nullopt;
    }
    return it->second;
}

LoadingScreenService::LoadingScreenService(std::shared_ptr<Platform::Di::Instantiator> instantiator, Config config)
    : LoadingScreenService(std::move(instantiator), std::move(config), [] { return DateTime::UtcNow(); }) {}

LoadingScreenService::LoadingScreenService(std::shared_ptr<Platform::Di::Instantiator> instantiator, Config config,
                                           Clock clock)
    : _log(LogManager::GetLogger(LogChannels::Loading)), _config(std::move(config)),
      _instantiator(std::move(instantiator)), _clock(std::move(clock)) {
    _loadStartTime = _clock();
    if (_config.ShowPreloader) {
        // Covers the first frames; the first Hide from anyone takes it away.
        Show(LoadingScreenType::Preloader);
        // From 0, a Show and its Hide count to 1 and back, while a lone Hide reaches -1 and is
        // reset to 0; both paths end in Clear.
        ResetShowCount();
    }
}

TimeSpan LoadingScreenService::LoadTime() const {
    // Fixed once a load has finished; until then the value grows with the clock.
    if (IsSet(_loadFinishTime)) {
        return _loadFinishTime - _loadStartTime;
    }
    return _clock() - _loadStartTime;
}

void LoadingScreenService::Show(LoadingScreenType type, const std::optional<std::string>& text) {
    // Counted before any check, so a Show that changes nothing on screen still needs its own Hide.
    ++_showCount;
    // With Default (2) up, Entrance (1) or a second Default stops here, while Preloader (3) goes
    // on to replace it.
    if (_instance && _activeType && *_activeType >= type) {
        return;
    }
    auto address = _config.TryGetTemplate(type);
    if (!address) {
        _log.Error(fmt::format("Failed to find prefab for loading screen type: {0}", NameOf(type)));
        return;
    }
    // Only the first new screen after a finished load restarts the clock; a swap during a load
    // keeps the earlier start time.
    if (IsSet(_loadFinishTime)) {
        _loadFinishTime = DateTime();
        _loadStartTime = _clock();
    }
    // The new screen is made before the old one goes, so a template that cannot be made leaves the screen
    // as it was; the request still counts.
    LoadingScreenView* view = nullptr;
    try {
        auto* root = _config.LoadingScreenRoot.Get();
        auto& object = _instantiator ? _instantiator->InstantiatePrefab(*address, root)
                                     : Platform::Engine::Templates::Instantiate(*address, root);
        view = object.GetComponent<LoadingScreenView>();
        if (!view) {
            // Without this the object would stay in the scene with nothing here tracking it.
            Platform::Engine::Destroy(object);
            _log.Error(fmt::format("The loading screen template '{0}' has no LoadingScreenView", *address));
            return;
        }
    } catch (const std::exception& error) {
        _log.Error(fmt::format("Failed to load loading screen type: {0}: {1}", NameOf(type), error.what()));
        return;
    }
    // Has to come before the assignments, since Clear destroys whatever _instance holds and resets
    // both fields.
    Clear();
    _instance = view;
    _activeType = type;
    _log.Info(fmt::format("Show loading screen: type={0}, text={1}, showCount={2}", NameOf(type), text.value_or(""),
                          _showCount));
}

void LoadingScreenService::Hide() {
    --_showCount;
    if (_showCount > 0) {
        return;
    }
    // Left at -1, two later Shows would count only to 1, and the first of their Hides would remove
    // the screen while the other request is open.
    if (_showCount < 0) {
        _showCount = 0;
    }
    _loadFinishTime = _clock();
    Clear();
    _log.Info(fmt::format("Hide loading screen: showCount={0}", _showCount));
}

void LoadingScreenService::ResetShowCount() {
    _log.Info(fmt::format("Reset loading screen showCount: showCount={0}", _showCount));
    _showCount = 0;
}

void LoadingScreenService::SetProgress(float normalizedProgress) {
    if (auto* view = _instance.Get()) {
        view->SetProgress(normalizedProgress);
    }
    _log.Info(fmt::format("Set progress: {0}", normalizedProgress));
}

void LoadingScreenService::HideDelayed(float seconds) {
    // Rounded because a float is rarely exact: 0.3 widens to slightly more than 0.3 and still
    // gives 300.
    const auto milliseconds = static_cast<std::int64_t>(std::llround(static_cast<double>(seconds) * 1000.0));
    _scope.Start(&LoadingScreenService::HideDelayedAsync, this, milliseconds).Forget(_log);
}

Platform::Tasks::Task<> LoadingScreenService::HideDelayedAsync(std::int64_t milliseconds) {
    auto delay = Platform::Tasks::Delay(milliseconds, Platform::Tasks::DelayType::Realtime);
    co_await delay;
    // Counts as one ordinary Hide, so the screen stays up while other requests are open.
    Hide();
}

void LoadingScreenService::Clear() {
    if (auto* view = _instance.Get()) {
        Platform::Engine::Destroy(view->GetGameObject());
    }
    _instance = nullptr;
    _activeType.reset();
}

} // namespace Quillmoor::Fablegrove::LoadingScreen
