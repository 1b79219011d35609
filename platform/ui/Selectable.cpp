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

void Selectable::SetInteractable(bool interactable) {
    if (_interactable == interactable) {
        return;
    }
    _interactable = interactable;
    if (!interactable) {
        auto* eventSystem = EventSystem::Current();
        if (eventSystem && eventSystem->CurrentSelectedGameObject() == &GetGameObject()) {
            eventSystem->SetSelectedGameObject(nullptr);
        }
    }
    EvaluateAndTransitionToSelectionState();
}

void Selectable::SetColors(const ColorBlock& colors) {
    _colors = colors;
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

SelectionState ResolveSelectionState(bool interactable, bool pointerDown, bool hasSelection, bool pointerInside) {
    if (!interactable) {
        return SelectionState::Disabled;
    }
    if (pointerDown) {
        return SelectionState::Pressed;
    }
    if (hasSelection) {
        return SelectionState::Selected;
    }
    if (pointerInside) {
        return SelectionState::Highlighted;
    }
    return SelectionState::Normal;
}

bool Selectable::IsInteractable() const {
    return _interactable && (!HasGameObject() || Engine::CanvasGroup::CombinedInteractable(GetGameObject()));
}

SelectionState Selectable::CurrentSelectionState() const {
    return ResolveSelectionState(IsInteractable(), _runtime.pointerDown, _runtime.hasSelection, _runtime.pointerInside);
}

void Selectable::Select() {
    auto* eventSystem = EventSystem::Current();
    if (eventSystem && !eventSystem->AlreadySelecting()) {
        eventSystem->SetSelectedGameObject(&GetGameObject());
    }
}

bool Selectable::MayReact(const PointerEventData& eventData) const {
    return eventData.Button == PointerButton::Left && IsActiveAndEnabled() && IsInteractable();
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.Button != PointerButton::Left) {
        return;
    }
    if (IsInteractable()) {
        Select();
    }
    _runtime.pointerDown = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.Button != PointerButton::Left) {
        return;
    }
    _runtime.pointerDown = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerEnter(PointerEventData& /*eventData*/) {
    _runtime.pointerInside = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerExit(PointerEventData& /*eventData*/) {
    _runtime.pointerInside = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnSelect(BaseEventData& /*eventData*/) {
    _runtime.hasSelection = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnDeselect(BaseEventData& /*eventData*/) {
    _runtime.hasSelection = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::Awake() {
    if (!_targetGraphic) {
        _targetGraphic = GetComponent<Render::Graphic>();
    }
}

void Selectable::OnEnable() {
    _runtime.pointerDown = false;
    auto* eventSystem = EventSystem::Current();
    _runtime.hasSelection = eventSystem && eventSystem->CurrentSelectedGameObject() == &GetGameObject();
    ShowState(CurrentSelectionState(), true);
}

void Selectable::OnDisable() {
    _runtime.pointerDown = false;
    _runtime.pointerInside = false;
    _runtime.hasSelection = false;
    _runtime.hasShownState = false;
    InstantClearState();
}

void Selectable::Update() {
    if (_runtime.fading) {
        _runtime.fadeElapsed += Engine::Time::UnscaledDeltaTime();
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
        _runtime.fading = false;
        return;
    }
    _runtime.fadeFrom = graphic->Color;
    _runtime.fadeTo = target;
    _runtime.fadeElapsed = 0.f;
    _runtime.fadeDuration = _colors.FadeDuration;
    _runtime.fading = true;
}

} // namespace Platform::Ui
