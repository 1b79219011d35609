/*
 * Keeps two records side by side: the list of completed steps, stored on the device, and the map
 * of steps on display. TryShowStep starts a coroutine that enters the step in the map, loads its
 * template and places the view; HideStep takes the entry out again, and CompleteStep stores the
 * step before hiding it. The coroutine and HideStep meet only in that map, where the showing
 * number tells a finished load whether its entry is still there. Initialize has to run before the
 * stored completions count.
 */
#include "economy/tutorial/TutorialService.h"

#include "framework/common/extensions/ExpBackoffTools.h"
#include "framework/logging/LogManager.h"
#include "platform/engine/Object.h"
#include "platform/json/EnumNames.h"
#include "platform/json/JsonBinding.h"
#include "platform/tasks/Outcome.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

namespace Quillmoor::Fablegrove::Tutorial {

using Platform::Assets::AssetReference;
using Platform::Engine::GameObject;
using Platform::Tasks::Task;

namespace {

// A value without a name is written as its number, so a log line still tells which step was meant.
std::string StepName(TutorialType step) {
    const auto name = Platform::Json::EnumToString(step);
    return name.empty() ? std::to_string(static_cast<std::int32_t>(step)) : std::string(name);
}

std::string Line(const char* text, TutorialType step) {
    std::string line(text);
    line += StepName(step);
    return line;
}

} // namespace

// ---- the catalogue ---------------------------------------------------------------------------------------

bool TutorialService::Config::TryGetEntry(TutorialType step, const Entry*& entry) const {
    // Cleared first, so each failing path leaves the caller with null.
    entry = nullptr;
    if (!_map) {
        _map.emplace();
        for (std::size_t i = 0; i < _steps.size(); ++i) {
            // Keeps the first entry when a step is listed twice: with the same type at positions 0
            // and 2, position 0 stays. Positions, unlike pointers, also remain right when the
            // whole catalogue is copied or moved.
            _map->try_emplace(_steps[i].Type, i);
        }
    }
    const auto found = _map->find(step);
    if (found == _map->end()) {
        LogManager::GetLogger(LogChannels::Tutorial).Error(Line("Failed to find entry for tutorial: ", step));
        return false;
    }
    const auto& candidate = _steps[found->second];
    if (!candidate.Asset.RuntimeKeyIsValid()) {
        LogManager::GetLogger(LogChannels::Tutorial).Error(Line("Empty entry for tutorial: ", step));
        return false;
    }
    entry = &candidate;
    return true;
}

bool TutorialService::Config::TryGetAsset(TutorialType step, const AssetReference*& asset) const {
    Platform::Engine::Transform* root = nullptr;
    return TryGetAsset(step, asset, root);
}

bool TutorialService::Config::TryGetAsset(TutorialType step, const AssetReference*& asset,
                                          Platform::Engine::Transform*& root) const {
    const Entry* entry = nullptr;
    const bool found = TryGetEntry(step, entry);
    // Both results point at or come from the catalogue's own entry, so the asset pointer is good
    // only as long as this catalogue is.
    asset = entry ? &entry->Asset : nullptr;
    root = entry ? entry->Root.Get() : nullptr;
    return found;
}

// ---- the service -----------------------------------------------------------------------------------------

TutorialService::TutorialService(Config config, std::shared_ptr<Common::ILocalStorage> localStorage,
                                 std::shared_ptr<Platform::Di::Instantiator> instantiator)
    : _log(LogManager::GetLogger(LogChannels::Tutorial)), _config(std::move(config)),
      _localStorage(std::move(localStorage)), _instantiator(std::move(instantiator)) {}

void TutorialService::Initialize() {
    AService::Initialize();
    try {
        if (_localStorage->HasKey(CompletedStepsKey)) {
            _completedSteps = _localStorage->Load<std::vector<TutorialType>>(CompletedStepsKey);
        }
    } catch (...) {
        // The stored text stays as it is until the next completion writes the list anew.
        _completedSteps.clear();
        _log.Error(std::string("The completed steps stored under ") + CompletedStepsKey +
                   " cannot be read; the tutorial starts with none completed");
        _log.Exception(std::current_exception());
    }
}

bool TutorialService::TryShowStep(TutorialType step) {
    // True tells only that the step was not completed yet. A step already on display, or one the
    // catalogue cannot supply, also answers true, and ShowStepAsync then ends without placing
    // anything.
    if (IsStepCompleted(step)) {
        return false;
    }
    Scope().Start(&TutorialService::ShowStepAsync, this, step).Forget(_log);
    return true;
}

bool TutorialService::IsStepCompleted(TutorialType step) const {
    return std::find(_completedSteps.begin(), _completedSteps.end(), step) != _completedSteps.end();
}

bool TutorialService::IsStepVisible(TutorialType step) const {
    return _displayedSteps.contains(step);
}

GameObject* TutorialService::StepView(TutorialType step) const {
    const auto found = _displayedSteps.find(step);
    // Null covers both a step not on display and one whose view has not been placed.
    return found == _displayedSteps.end() ? nullptr : found->second.view.Get();
}

Task<> TutorialService::ShowStepAsync(TutorialType step) {
    if (IsStepVisible(step)) {
        co_return;
    }
    const AssetReference* catalogued = nullptr;
    Platform::Engine::Transform* root = nullptr;
    // Checked before the step enters the map, so a step without a template never counts as
    // visible.
    if (!_config.TryGetAsset(step, catalogued, root)) {
        co_return;
    }
    // A reference of this showing's own: a load still running for an earlier showing never meets it.
    auto asset = std::make_shared<AssetReference>(*catalogued);
    const auto showing = ++_lastShowing;
    // Entered before the load is awaited: the step counts as visible from here on, a second call
    // returns early instead of loading twice, and HideStep has something to remove.
    _displayedSteps[step] = DisplayedStep{showing, nullptr, asset};
    _log.Info(Line("Show step ", step));

    auto load = Common::ExpBackoffTools::LoadAssetReferenceWithExpBackoffAsync<GameObject>(
        *asset, Common::ExpBackoffTools::MaxRetriesCount, CancelWithService());
    // The outcome holds a failure or cancellation as a value, so the check for an outdated showing
    // comes first whichever way the load ended.
    auto loaded = co_await Platform::Tasks::Outcome(load);
    // Looked up anew because the map may have changed during the wait. Say showing 1 is hidden and
    // the step shown again as 2: load 1 finds number 2 here, releases its own reference and leaves
    // the newer entry alone.
    const auto current = _displayedSteps.find(step);
    if (current == _displayedSteps.end() || current->second.showing != showing) {
        // Hidden or completed while the template loaded: nothing is placed.
        asset->ReleaseAsset();
        co_return;
    }
    if (loaded.IsCanceled()) {
        co_return;
    }
    if (loaded.IsFaulted()) {
        // The step stays on display without a view until it is hidden or completed.
        _log.Exception(loaded.Error());
        co_return;
    }
    try {
        auto& view = _instantiator->InstantiatePrefab(*loaded.Value(), root);
        current->second.view = &view;
    } catch (...) {
        _log.Exception(std::current_exception());
        co_return;
    }
    _log.Info(Line("Display step ", step));
}

void TutorialService::HideStep(TutorialType step) {
    const auto found = _displayedSteps.find(step);
    if (found == _displayedSteps.end()) {
        return;
    }
    // Taken out of the map before the view is destroyed and the asset released, so a lookup made
    // meanwhile finds the step no longer on display.
    auto displayed = std::move(found->second);
    _displayedSteps.erase(found);
    if (auto* view = displayed.view.Get()) {
        Platform::Engine::Destroy(*view);
    }
    if (displayed.asset && displayed.asset->IsValid()) {
        displayed.asset->ReleaseAsset();
    }
    _log.Info(Line("Hide step ", step));
}

void TutorialService::CompleteStep(TutorialType step) {
    if (!IsStepCompleted(step)) {
        // Recorded and saved before the event, so listeners already see the step as completed. It
        // is still on display at that moment, as hiding comes last.
        _completedSteps.push_back(step);
        SaveCompletedSteps();
        StepCompleted.Raise(step);
        _log.Info(Line("Complete step ", step));
    }
    // Outside the check, so completing a step again raises no event but still clears its view.
    HideStep(step);
}

void TutorialService::ResetState(std::optional<TutorialType> step) {
    if (step) {
        std::erase(_completedSteps, *step);
    } else {
        _completedSteps.clear();
    }
    // Saves even when nothing was removed, and raises no event: StepCompleted tells of completions
    // only.
    SaveCompletedSteps();
}

void TutorialService::SaveCompletedSteps() {
    _localStorage->Store(CompletedStepsKey, _completedSteps);
}

} // namespace Quillmoor::Fablegrove::Tutorial
