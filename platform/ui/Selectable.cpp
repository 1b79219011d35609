/*
 * Turns a control's interaction state into a tint on its target graphic. Setters, pointer changes
 * and the per-frame check in Update all end in ShowState, which records the state and hands it to
 * the virtual DoStateTransition. StartColorTween then either writes the colour at once or stores a
 * fade that later Update calls advance. Enabling shows the state without a fade, and disabling
 * puts the graphic back to white.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/CanvasGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/EventData.h"
#include "platform/ui/EventSystem.h"

namespace Platform::Ui {

Engine::Color ColorBlock::ColorOf(SelectionState state) const {
    switch (state) {
    case SelectionState::Normal:
        return NormalColor;
    case SelectionState::Highlighted:
        return HighlightedColor;
    case SelectionState::Pressed:
        return PressedColor;
    case SelectionState::Selected:
        return SelectedColor;
    case SelectionState::Disabled:
        return DisabledColor;
    }
    return Engine::Color::White();
}

void Selectable::SetColors(const ColorBlock& colors) {
    _colors = colors;
    // Update compares states, not colours, so a new palette under an unchanged state has to be
    // pushed to the graphic from here.
    EvaluateAndTransitionToSelectionState();
}

void Selectable::SetTransition(SelectableTransition transition) {
    if (_transition == transition) {
        return;
    }
    _transition = transition;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::SetTargetGraphic(Render::Graphic* graphic) {
    if (_targetGraphic == graphic) {
        return;
    }
    _targetGraphic = graphic;
    EvaluateAndTransitionToSelectionState();
}

bool Selectable::IsInteractable() const {
    // Without a game object there are no canvas groups to ask, so the own flag decides alone.
    return Interactable() && (!HasGameObject() || Engine::CanvasGroup::CombinedInteractable(GetGameObject()));
}

bool Selectable::MayReact(const PointerEventData& eventData) const {
    return eventData.Button == PointerButton::Left && IsActiveAndEnabled() && IsInteractable();
}

void Selectable::Awake() {
    if (!_targetGraphic) {
        _targetGraphic = GetComponent<Render::Graphic>();
    }
}

void Selectable::OnEnable() {
    ForgetPress();
    auto* eventSystem = EventSystem::Current();
    // Selection is read afresh from the event system, before CurrentSelectionState uses the flag.
    Flags().hasSelection = eventSystem && eventSystem->CurrentSelectedGameObject() == &GetGameObject();
    ShowState(CurrentSelectionState(), true);
}

void Selectable::OnDisable() {
    ForgetPointer();
    _runtime.hasShownState = false;
    InstantClearState();
}

void Selectable::Update() {
    if (_runtime.fading) {
        _runtime.fadeElapsed += Engine::Time::UnscaledDeltaTime();
        // A zero duration counts as finished, which avoids dividing by zero. With a duration of
        // 0.1 and frames of 0.04 seconds, t runs 0.4, 0.8, 1.2 and the fade ends on the third
        // frame.
        const float t = _runtime.fadeDuration > 0.f ? _runtime.fadeElapsed / _runtime.fadeDuration : 1.f;
        if (auto* graphic = TargetGraphic()) {
            graphic->Color = Engine::Color::Lerp(_runtime.fadeFrom, _runtime.fadeTo, t);
        }
        _runtime.fading = t < 1.f;
    }
    // Canvas groups change interactability without telling anyone.
    const auto state = CurrentSelectionState();
    if (!_runtime.hasShownState || state != _runtime.shownState) {
        ShowState(state, false);
    }
}

void Selectable::EvaluateAndTransitionToSelectionState() {
    if (!IsActiveAndEnabled()) {
        return;
    }
    ShowState(CurrentSelectionState(), false);
}

void Selectable::ShowState(SelectionState state, bool instant) {
    // Recorded before the transition, even if that shows nothing; otherwise Update would start the
    // same transition again every frame.
    _runtime.hasShownState = true;
    _runtime.shownState = state;
    DoStateTransition(state, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (!HasGameObject() || !GetGameObject().ActiveInHierarchy()) {
        return;
    }
    if (_transition == SelectableTransition::ColorTint) {
        StartColorTween(_colors.ColorOf(state) * _colors.ColorMultiplier, instant);
    }
}

void Selectable::InstantClearState() {
    if (_transition == SelectableTransition::ColorTint) {
        StartColorTween(Engine::Color::White(), true);
    }
}

void Selectable::StartColorTween(Engine::Color target, bool instant) {
    auto* graphic = TargetGraphic();
    if (!graphic) {
        return;
    }
    if (instant || _colors.FadeDuration <= 0.f || graphic->Color == target) {
        graphic->Color = target;
        // Also cancels a fade already running, which would otherwise overwrite this colour in the
        // next Update.
        _runtime.fading = false;
        return;
    }
    // Starting from the colour now on the graphic lets a fade interrupted halfway turn towards its
    // new target without a jump.
    _runtime.fadeFrom = graphic->Color;
    _runtime.fadeTo = target;
    _runtime.fadeElapsed = 0.f;
    _runtime.fadeDuration = _colors.FadeDuration;
    _runtime.fading = true;
}

} // namespace Platform::Ui
