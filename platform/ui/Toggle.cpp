/*
 * Holds an on/off value, shows it by enabling a graphic, and keeps it in step with an optional
 * group. Clicks and setters go through Set, which obeys the group's rules, while the group uses
 * SwitchOff, which does not call back into it. Enabling registers the toggle with its group and
 * disabling removes it.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/EventData.h"
#include "platform/ui/HandlerFailure.h"
#include "platform/ui/ToggleGroup.h"

namespace Platform::Ui {

void Toggle::SetIsOn(bool isOn) {
    Set(isOn, true);
}

void Toggle::SetIsOnWithoutNotify(bool isOn) {
    Set(isOn, false);
}

void Toggle::SetGraphic(Render::Graphic* graphic) {
    _graphic = graphic;
    PlayEffect();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (_group == group) {
        return;
    }
    if (auto* previous = _group.Get()) {
        previous->UnregisterToggle(*this);
    }
    _group = group;
    // An inactive toggle only stores the group; OnEnable registers it later.
    if (group && IsActiveAndEnabled()) {
        group->RegisterToggle(*this);
        if (_isOn) {
            group->NotifyToggleOn(*this);
        }
    }
}

void Toggle::Set(bool isOn, bool notify) {
    auto* group = _group.Get();
    const bool grouped = group && group->IsActiveAndEnabled() && IsActiveAndEnabled();
    // A group that must keep one toggle on refuses to switch off its last one.
    if (!isOn && grouped && !group->AllowSwitchOff && _isOn) {
        // Refused only if this is the sole toggle on; with two on, either may go off.
        const auto active = group->ActiveToggles();
        if (active.size() == 1 && active.front() == this) {
            return;
        }
    }
    if (_isOn == isOn) {
        return;
    }
    // Stored before the group is told, so handlers of the toggles being switched off already see
    // this one on. Its own event comes last, after the others are off.
    _isOn = isOn;
    if (isOn && grouped) {
        group->NotifyToggleOn(*this, notify);
    }
    PlayEffect();
    if (notify) {
        OnValueChanged.InvokeSafe(Detail::LogHandlerFailure("Toggle.OnValueChanged"), _isOn);
    }
}

void Toggle::SwitchOff(bool notify) {
    if (!_isOn) {
        return;
    }
    _isOn = false;
    PlayEffect();
    if (notify) {
        OnValueChanged.InvokeSafe(Detail::LogHandlerFailure("Toggle.OnValueChanged"), false);
    }
}

void Toggle::PlayEffect() {
    if (auto* graphic = _graphic.Get()) {
        graphic->SetEnabled(_isOn);
    }
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (!MayReact(eventData)) {
        return;
    }
    SetIsOn(!_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (auto* group = _group.Get()) {
        group->RegisterToggle(*this);
        // A toggle keeps its value while disabled, so one that returns switched on takes over from
        // whichever is on now.
        if (_isOn && group->IsActiveAndEnabled()) {
            group->NotifyToggleOn(*this);
        }
    }
    PlayEffect();
}

void Toggle::OnDisable() {
    if (auto* group = _group.Get()) {
        // Once removed, it no longer counts as the group's last toggle on.
        group->UnregisterToggle(*this);
    }
    Selectable::OnDisable();
}

} // namespace Platform::Ui
