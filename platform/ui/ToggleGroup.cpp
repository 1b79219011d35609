/*
 * Keeps the list of registered toggles and switches the others off when one goes on. Queries and
 * loops work on lists built by Toggles, in registration order, and that order decides which toggle
 * counts as first.
 */
#include "platform/ui/ToggleGroup.h"

#include "platform/ui/Toggle.h"

#include <algorithm>

namespace Platform::Ui {

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> result;
    for (const auto& ref : _toggles) {
        if (auto* toggle = ref.Get()) {
            result.push_back(toggle);
        }
    }
    return result;
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    // Removing an existing entry first prevents duplicates and moves a toggle that registers again
    // to the end; empty references are dropped along the way.
    std::erase_if(_toggles, [&toggle](const auto& ref) { return !ref || ref.Get() == &toggle; });
    _toggles.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    std::erase_if(_toggles, [&toggle](const auto& ref) { return !ref || ref.Get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // Toggles returns a separate list, so handlers run by SwitchOff can register or unregister
    // toggles without upsetting this loop.
    for (auto* other : Toggles()) {
        if (other != &toggle) {
            other->SwitchOff(notify);
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return GetFirstActiveToggle() != nullptr;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    auto toggles = Toggles();
    std::erase_if(toggles, [](Toggle* toggle) { return !toggle->IsOn(); });
    return toggles;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    const auto active = ActiveToggles();
    return active.empty() ? nullptr : active.front();
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    for (auto* toggle : Toggles()) {
        // SwitchOff passes over the keep-one-on rule, so even the last toggle goes off.
        toggle->SwitchOff(notify);
    }
}

void ToggleGroup::Start() {
    const auto active = ActiveToggles();
    // Settles the starting state: if the second and third of three are on, the second stays on.
    if (active.size() > 1) {
        NotifyToggleOn(*active.front());
    } else if (active.empty() && !AllowSwitchOff) {
        const auto toggles = Toggles();
        if (!toggles.empty()) {
            toggles.front()->SetIsOn(true);
        }
    }
}

} // namespace Platform::Ui
