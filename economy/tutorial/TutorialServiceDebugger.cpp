/*
 * Puts the tutorial service on the debug panel. Start adds the reset action and one switch per
 * step, and subscribes to completions so that a step finished in play refreshes its switch;
 * OnDestroy ends that subscription.
 */
#include "economy/tutorial/TutorialServiceDebugger.h"

#include "platform/json/EnumNames.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Quillmoor::Fablegrove::Tutorial {

void TutorialServiceDebugger::Start() {
    AServiceMonoDebugger::Start();
    // Without a service no options are added, so the switches may use it unchecked.
    if (!Service()) {
        return;
    }
    _stepCompleted = Service()->StepCompleted.Subscribe(
        [this](TutorialType step) { OnPropertyChanged(std::string(Platform::Json::EnumToString(step))); });
    FG_DEBUG_ACTION(&TutorialServiceDebugger::ResetState);
    for (const auto step : AllTutorialTypes) {
        AddOption<bool>([this, step] { return Service()->IsStepCompleted(step); },
                        [this, step](bool completed) { SetStepCompleted(step, completed); },
                        std::string(Platform::Json::EnumToString(step)), static_cast<std::int32_t>(step));
    }
}

void TutorialServiceDebugger::OnDestroy() {
    // The handler captures this object, so it is detached before the base class tears down.
    _stepCompleted.Dispose();
    AServiceMonoDebugger::OnDestroy();
}

void TutorialServiceDebugger::ResetState() {
    if (Service()) {
        Service()->ResetState();
    }
}

void TutorialServiceDebugger::SetStepCompleted(TutorialType step, bool completed) {
    if (completed) {
        Service()->CompleteStep(step);
    } else {
        Service()->ResetState(step);
    }
    // Needed for switching off, since a reset raises no completion event.
    OnPropertyChanged(std::string(Platform::Json::EnumToString(step)));
}

} // namespace Quillmoor::Fablegrove::Tutorial
