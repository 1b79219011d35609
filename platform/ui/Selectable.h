#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/render/Graphic.h"
#include "platform/ui/PointerControl.h"

namespace Platform::Ui {

enum class SelectableTransition { None, ColorTint };

// The tint of each state, times ColorMultiplier, faded over FadeDuration seconds of unscaled time.
struct ColorBlock {
    Engine::Color NormalColor{1.f, 1.f, 1.f, 1.f};
    Engine::Color HighlightedColor{0.961f, 0.961f, 0.961f, 1.f};
    Engine::Color PressedColor{0.784f, 0.784f, 0.784f, 1.f};
    Engine::Color SelectedColor{0.961f, 0.961f, 0.961f, 1.f};
    Engine::Color DisabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float ColorMultiplier = 1.f;
    float FadeDuration = 0.1f;

    Engine::Color ColorOf(SelectionState state) const;
    bool operator==(const ColorBlock&) const = default;
};

namespace Detail {
// What a Selectable learns while it runs; a copy starts without it.
struct SelectableRuntime {
    bool hasShownState = false;
    SelectionState shownState = SelectionState::Normal;
    bool fading = false;
    Engine::Color fadeFrom;
    Engine::Color fadeTo;
    float fadeElapsed = 0.f;
    float fadeDuration = 0.f;
};
} // namespace Detail

// The base of the controls: interactable flag, pointer and selection state, and the state's look on the
// target graphic (by default the graphic on the same object). With the colour tint, the target graphic's
// Color becomes the state's colour (white again while the component is disabled). Not interactable when its
// own flag is off or a CanvasGroup above says so; the look follows either at the next frame at the latest.
//
// State: Disabled when not interactable, else Pressed while the primary pointer is down on it, else Selected
// while the event system has it selected, else Highlighted while a pointer is over it, else Normal.
class Selectable : public SelectableControl {
public:
    const ColorBlock& Colors() const noexcept { return _colors; }
    void SetColors(const ColorBlock& colors);
    SelectableTransition Transition() const noexcept { return _transition; }
    void SetTransition(SelectableTransition transition);
    Render::Graphic* TargetGraphic() const noexcept { return _targetGraphic.Get(); }
    void SetTargetGraphic(Render::Graphic* graphic);

    bool IsInteractable() const override;

protected:
    Selectable() = default;
    Selectable(const Selectable& other) = default;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Shows a state: nothing unless the object is active. `instant` skips the fade.
    virtual void DoStateTransition(SelectionState state, bool instant);
    // Back to the untinted look at once (when disabled).
    virtual void InstantClearState();
    // Shows the current state with a fade.
    void EvaluateAndTransitionToSelectionState();
    // Active, enabled, interactable and the primary button.
    bool MayReact(const PointerEventData& eventData) const;
    void OnPointerStateChanged() override { EvaluateAndTransitionToSelectionState(); }

private:
    void ShowState(SelectionState state, bool instant);
    void StartColorTween(Engine::Color target, bool instant);

    ColorBlock _colors;
    SelectableTransition _transition = SelectableTransition::ColorTint;
    Engine::Ref<Render::Graphic> _targetGraphic;
    Engine::PerInstance<Detail::SelectableRuntime> _runtime;
};

} // namespace Platform::Ui
