/*
 * Keeps the three toggles, the animator and the bar's own active state in step with one stored
 * mode, which changes from two sides. A mode reported by the model is drawn if it differs from the
 * stored one; a toggle switched on stores its mode, draws it and then calls the navigation. Both
 * paths meet in UpdateMode, which sets toggles without notifying, so drawing a mode does not
 * navigate. Visibility is separate: the service's event only plays a trigger.
 */
#include "economy/hud/BottomHudView.h"

#include "platform/engine/GameObject.h"

namespace Quillmoor::Fablegrove::Hud {

void BottomHudView::Awake() {
    const auto follow = [this](Platform::Ui::Toggle* toggle, void (BottomHudView::*handler)(bool)) {
        return toggle ? toggle->OnValueChanged.Subscribe([this, handler](bool isOn) { (this->*handler)(isOn); })
                      : Platform::Core::Subscription();
    };
    _runtime.homeToggle = follow(HomeToggle.Get(), &BottomHudView::OnHomeToggleStateChanged);
    _runtime.adventureToggle = follow(AdventureToggle.Get(), &BottomHudView::OnAdventureToggleStateChanged);
    _runtime.settingsToggle = follow(SettingsToggle.Get(), &BottomHudView::OnSettingsToggleStateChanged);
}

void BottomHudView::Start() {
    AHudView::Start();
    // The stored mode is filled here so that UpdateMode has something to draw and later events
    // have something to compare with; while it is empty, UpdateMode does nothing.
    if (HudModel()) {
        _runtime.modeChanged = HudModel()->HudModeChanged.Subscribe([this] { OnHudModeChanged(); });
        _runtime.mode = HudModel()->GetHudMode();
    }
    if (HudService()) {
        _runtime.visibleChanged =
            HudService()->VisibleChanged.Subscribe([this](bool visible) { UpdateVisible(visible); });
    }
    UpdateMode();
}

void BottomHudView::OnDestroy() {
    AHudView::OnDestroy();
    _runtime.modeChanged.Dispose();
    _runtime.visibleChanged.Dispose();
    _runtime.homeToggle.Dispose();
    _runtime.adventureToggle.Dispose();
    _runtime.settingsToggle.Dispose();
}

void BottomHudView::UpdateVisible(bool visible) {
    SetTrigger(visible ? _showTriggerNameHash : _hideTriggerNameHash);
}

void BottomHudView::UpdateMode() {
    if (!_runtime.mode) {
        return;
    }
    const auto mode = *_runtime.mode;
    // The toggle of the current mode stops taking input, so the player cannot switch it off or
    // choose the same screen again.
    SetInteractable(AdventureToggle.Get(), mode != HudMode::Adventure);
    SetInteractable(HomeToggle.Get(), mode != HudMode::Home);
    SetInteractable(SettingsToggle.Get(), mode != HudMode::Settings);
    Platform::Ui::Toggle* shown = nullptr;
    int trigger = 0;
    switch (mode) {
    case HudMode::Home:
        shown = HomeToggle.Get();
        trigger = _campusTriggerNameHash;
        break;
    case HudMode::Adventure:
        shown = AdventureToggle.Get();
        trigger = _adventureTriggerNameHash;
        break;
    case HudMode::Settings:
        shown = SettingsToggle.Get();
        trigger = _settingsTriggerNameHash;
        break;
    // The bar deactivates its own object, yet its subscriptions last until OnDestroy, so the next
    // mode change can still reach it and bring it back.
    case HudMode::Merge:
    case HudMode::Game:
        GetGameObject().SetActive(false);
        return;
    }
    GetGameObject().SetActive(true);
    if (shown) {
        shown->SetIsOnWithoutNotify(true);
    }
    SetTrigger(trigger);
}

void BottomHudView::OnHudModeChanged() {
    const auto current = HudModel()->GetHudMode();
    if (_runtime.mode == current) {
        return;
    }
    _runtime.mode = current;
    UpdateMode();
}

void BottomHudView::OnHomeToggleStateChanged(bool isOn) {
    Navigate(isOn, HudMode::Home, &Orchestration::IOrchestrationService::PlayBuilder);
}

void BottomHudView::OnAdventureToggleStateChanged(bool isOn) {
    Navigate(isOn, HudMode::Adventure, &Orchestration::IOrchestrationService::ShowGames);
}

void BottomHudView::OnSettingsToggleStateChanged(bool isOn) {
    Navigate(isOn, HudMode::Settings, &Orchestration::IOrchestrationService::ShowSettings);
}

void BottomHudView::Navigate(bool isOn, HudMode mode, void (Orchestration::IOrchestrationService::*go)()) {
    // Switching off is the other toggle's switching on.
    if (!isOn) {
        return;
    }
    // Stored before the navigation call. From Home, switching on Adventure stores Adventure; when
    // the model then reports Adventure, OnHudModeChanged finds it equal and returns, so the
    // trigger is not set twice.
    _runtime.mode = mode;
    UpdateMode();
    if (const auto& orchestration = OrchestrationService()) {
        (orchestration.get()->*go)();
    }
}

void BottomHudView::SetTrigger(int id) {
    if (auto* animator = Animator.Get()) {
        animator->SetTrigger(id);
    }
}

void BottomHudView::SetInteractable(Platform::Ui::Toggle* toggle, bool interactable) {
    if (toggle) {
        toggle->SetInteractable(interactable);
    }
}

} // namespace Quillmoor::Fablegrove::Hud
