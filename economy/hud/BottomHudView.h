#pragma once

#include "economy/hud/AHudView.h"
#include "economy/hud/HudMode.h"
#include "platform/anim/Animator.h"
#include "platform/core/Subscription.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

#include <optional>

namespace Quillmoor::Fablegrove::Hud {

namespace Detail {
// What the bar learns while it runs; a copy starts without it.
struct BottomHudRuntime {
    // The mode the bar shows; none until its first frame.
    std::optional<HudMode> mode;
    Platform::Core::Subscription modeChanged;
    Platform::Core::Subscription visibleChanged;
    Platform::Core::Subscription homeToggle;
    Platform::Core::Subscription adventureToggle;
    Platform::Core::Subscription settingsToggle;
};
} // namespace Detail

// The bottom bar of three navigation toggles (home, adventure, settings). It shows the HUD mode, plays the
// mode and visibility triggers of its animator, hides itself on the board and in mini-games, and a toggle
// switched on moves the game to its screen; the mode that screen sets afterwards is already shown.
class BottomHudView final : public Platform::Engine::ComponentT<BottomHudView, AHudView> {
public:
    static constexpr const char* CampusTrigger = "campus";
    static constexpr const char* AdventureTrigger = "adventure";
    static constexpr const char* SettingsTrigger = "settings";
    static constexpr const char* HideTrigger = "hide";
    static constexpr const char* ShowTrigger = "show";

    // Set by whoever builds the bottom HUD template (app/GameSetup.cpp for the game).
    Platform::Engine::Ref<Platform::Ui::Toggle> HomeToggle;
    Platform::Engine::Ref<Platform::Ui::Toggle> AdventureToggle;
    Platform::Engine::Ref<Platform::Ui::Toggle> SettingsToggle;
    Platform::Engine::Ref<Platform::Anim::Animator> Animator;

    void UpdateVisible(bool visible);
    void UpdateMode();
    void OnHudModeChanged();
    void OnHomeToggleStateChanged(bool isOn);
    void OnAdventureToggleStateChanged(bool isOn);
    void OnSettingsToggleStateChanged(bool isOn);

    std::optional<HudMode> ShownMode() const { return _runtime.mode; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetTrigger(int id);
    void Navigate(bool isOn, HudMode mode, void (Orchestration::IOrchestrationService::*go)());
    static void SetInteractable(Platform::Ui::Toggle* toggle, bool interactable);

    int _campusTriggerNameHash = Platform::Anim::Animator::StringToHash(CampusTrigger);
    int _adventureTriggerNameHash = Platform::Anim::Animator::StringToHash(AdventureTrigger);
    int _settingsTriggerNameHash = Platform::Anim::Animator::StringToHash(SettingsTrigger);
    int _hideTriggerNameHash = Platform::Anim::Animator::StringToHash(HideTrigger);
    int _showTriggerNameHash = Platform::Anim::Animator::StringToHash(ShowTrigger);
    Platform::Engine::PerInstance<Detail::BottomHudRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Hud
