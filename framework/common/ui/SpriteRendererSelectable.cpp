/*
 * Drives the look of a control drawn by a sprite renderer. Property setters, pointer changes,
 * interactability changes and enabling lead to ShowCurrent, which takes the current selection
 * state and hands it to DoStateTransition, where the transition kind picks a colour fade, a sprite
 * or an animator trigger. A timed colour fade is only recorded in the runtime state; Update then
 * advances it through StepFade. The button adds clicks and submits, and its Update has to call the
 * base one to keep fades moving.
 */
#include "framework/common/ui/SpriteRendererSelectable.h"

#include "framework/common/animation/AnimatorExtensions.h"
#include "framework/common/ui/SelectableExtensions.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"
#include "platform/ui/EventData.h"
#include "platform/ui/HandlerFailure.h"

#include <algorithm>
#include <cmath>

namespace Quillmoor::Fablegrove::Common {

namespace Ui = Platform::Ui;
using Platform::Engine::Color;

void SpriteRendererSelectable::SetTransition(ExtendedTransition transition) {
    // An equal value is ignored, so assigning the same transition again neither fires an animator
    // trigger nor restarts a fade.
    if (_transition != transition) {
        _transition = transition;
        ShowChangedProperty();
    }
}

void SpriteRendererSelectable::SetColors(const Ui::ColorBlock& colors) {
    if (_colors != colors) {
        _colors = colors;
        ShowChangedProperty();
    }
}

void SpriteRendererSelectable::SetSpriteState(const Common::SpriteState& spriteState) {
    if (_spriteState != spriteState) {
        _spriteState = spriteState;
        ShowChangedProperty();
    }
}

void SpriteRendererSelectable::SetAnimationTriggers(const Platform::Anim::AnimationTriggers& triggers) {
    if (_animationTriggers != triggers) {
        _animationTriggers = triggers;
        ShowChangedProperty();
    }
}

void SpriteRendererSelectable::SetTargetSpriteRenderer(Platform::Render::SpriteRenderer* target) {
    if (_target != target) {
        _target = target;
        ShowChangedProperty();
    }
}

void SpriteRendererSelectable::OnInteractableChanged() {
    if (IsActiveAndEnabled()) {
        ShowCurrent(false);
    }
}

bool SpriteRendererSelectable::IsHighlighted() const {
    // A press or a selection outranks hovering, so IsHighlighted and IsPressed are never both
    // true.
    return IsActiveAndEnabled() && IsInteractable() && IsPointerInside() && !IsPointerDown() && !HasSelection();
}

bool SpriteRendererSelectable::IsPressed() const {
    return IsActiveAndEnabled() && IsInteractable() && IsPointerDown();
}

void SpriteRendererSelectable::Navigate(Ui::BaseEventData& /*eventData*/, SpriteRendererSelectable* target) {
    if (target && target->IsActiveAndEnabled()) {
        target->Select();
    }
}

Platform::Engine::Vector3 SpriteRendererSelectable::GetPointOnRectEdge(const Platform::Engine::RectTransform* rect,
                                                                       Platform::Engine::Vector2 direction) {
    if (!rect) {
        return {};
    }
    // Scales the longer component to 1 so that the point lands on an edge. With direction (3, 4)
    // and a 100 by 40 rectangle centred on zero, the direction becomes (0.75, 1) and the point
    // (37.5, 20). A near-zero direction is left unscaled, which avoids dividing by zero and gives
    // a point practically at the centre.
    if (direction.SqrMagnitude() >= 1e-10f) {
        direction = direction * (1.f / std::max(std::abs(direction.x), std::abs(direction.y)));
    }
    const auto r = rect->GetRect();
    const auto size = r.Size();
    const Platform::Engine::Vector2 point{r.Center().x + direction.x * 0.5f * size.x,
                                          r.Center().y + direction.y * 0.5f * size.y};
    return {point.x, point.y, 0.f};
}

void SpriteRendererSelectable::EvaluateAndTransition() {
    // Pointer changes on a control that is not interactable leave its look alone;
    // OnInteractableChanged shows the new state when the flag changes.
    if (IsActiveAndEnabled() && IsInteractable()) {
        ShowCurrent(false);
    }
}

void SpriteRendererSelectable::ShowChangedProperty() {
    // A changed look shows also while switched off: the disabled state has a look of its own.
    ShowCurrent(false);
}

void SpriteRendererSelectable::ShowCurrent(bool instant) {
    DoStateTransition(CurrentSelectionState(), instant);
}

void SpriteRendererSelectable::Awake() {
    if (!_target) {
        _target = GetComponent<Platform::Render::SpriteRenderer>();
    }
}

void SpriteRendererSelectable::OnEnable() {
    ForgetPress();
    // Shown at once, so an enabled control does not fade in from the cleared look that OnDisable
    // left.
    ShowCurrent(true);
}

void SpriteRendererSelectable::OnDisable() {
    ForgetPointer();
    // Drops a submit's pending end time, so that it cannot cause a transition after the control is
    // enabled again.
    _runtime.pressedLookUntil.reset();
    InstantClearState();
}

void SpriteRendererSelectable::InstantClearState() {
    switch (_transition) {
    case ExtendedTransition::ColorTint:
        // The zero duration makes CrossFadeColor write white within this call, without waiting for
        // an Update.
        CrossFadeColor(Color::White(), 0.f, true, true, true);
        break;
    case ExtendedTransition::SpriteSwap:
        if (auto* target = _target.Get()) {
            target->Sprite = nullptr;
        }
        break;
    case ExtendedTransition::Animation:
        AnimatorExtensions::TriggerAnimation(GetComponent<Platform::Anim::Animator>(), _animationTriggers,
                                             _animationTriggers.NormalTrigger);
        break;
    case ExtendedTransition::None:
        break;
    }
}

void SpriteRendererSelectable::DoStateTransition(SelectionState state, bool instant) {
    // Only the object has to be active here, not the component, so a disabled control on an active
    // object can still take a new look.
    if (!HasGameObject() || !GetGameObject().ActiveInHierarchy()) {
        return;
    }
    // Sprite renderers have no materials.
    static const TintMaterials noMaterials;
    const auto look = SelectableExtensions::LookOf(state, _colors, _spriteState, _animationTriggers, noMaterials);
    switch (_transition) {
    case ExtendedTransition::ColorTint:
        CrossFadeColor(look.Color * _colors.ColorMultiplier, instant ? 0.f : _colors.FadeDuration, true, true, true);
        break;
    case ExtendedTransition::SpriteSwap:
        if (auto* target = _target.Get()) {
            target->Sprite = look.Sprite;
        }
        break;
    case ExtendedTransition::Animation: {
        auto* animator = GetComponent<Platform::Anim::Animator>();
        // The trigger is set only on a running animator with a controller, and a state with an
        // empty trigger name leaves the animation as it is.
        if (animator && animator->IsActiveAndEnabled() && animator->HasController() && !look.Trigger.empty()) {
            AnimatorExtensions::TriggerAnimation(animator, _animationTriggers, look.Trigger);
        }
        break;
    }
    case ExtendedTransition::None:
        break;
    }
}

void SpriteRendererSelectable::CrossFadeColor(Color targetColor, float duration, bool /*ignoreTimeScale*/,
                                              bool useAlpha, bool useRgb) {
    auto* target = _target.Get();
    if ((!useAlpha && !useRgb) || !target) {
        return;
    }
    // The colour is already right, but a running fade must still be stopped or it would carry on
    // towards its old goal.
    if (target->Color == targetColor) {
        _runtime.fading = false;
        return;
    }
    // Starts from the colour on show, not from the old fade's goal, so a fade interrupted halfway
    // turns without a jump.
    _runtime.fadeFrom = target->Color;
    _runtime.fadeTo = targetColor;
    _runtime.fadeRgb = useRgb;
    _runtime.fadeAlpha = useAlpha;
    _runtime.fadeElapsed = 0.f;
    _runtime.fadeDuration = duration;
    _runtime.fading = true;
    if (duration <= 0.f) {
        // No fade: the colour is there before the next frame.
        StepFade(0.f);
    }
}

void SpriteRendererSelectable::SetColor(Color color) {
    if (auto* target = _target.Get()) {
        target->Color = color;
    }
    if (auto* text = TargetWorldText.Get()) {
        text->Color = color;
    }
}

void SpriteRendererSelectable::Update() {
    // Colour fades of controls ignore the time scale.
    StepFade(Platform::Engine::Time::UnscaledDeltaTime());
}

void SpriteRendererSelectable::StepFade(float deltaTime) {
    if (!_runtime.fading) {
        return;
    }
    _runtime.fadeElapsed += deltaTime;
    // The share of the fade done, capped at 1: with a duration of 0.2, an elapsed 0.05 gives 0.25
    // and an elapsed 0.3 gives 1. A duration of zero goes straight to 1 and avoids the division.
    const float t = _runtime.fadeDuration > 0.f ? std::min(1.f, _runtime.fadeElapsed / _runtime.fadeDuration) : 1.f;
    auto color = Color::Lerp(_runtime.fadeFrom, _runtime.fadeTo, t);
    // Channels outside the fade keep the value they had when it began.
    if (!_runtime.fadeRgb) {
        color = {_runtime.fadeFrom.r, _runtime.fadeFrom.g, _runtime.fadeFrom.b, color.a};
    }
    if (!_runtime.fadeAlpha) {
        color.a = _runtime.fadeFrom.a;
    }
    SetColor(color);
    // Cleared only after the colour is written, so the last step still lands exactly on the goal.
    _runtime.fading = t < 1.f;
}

void SpriteRendererButton::Press() {
    if (IsActiveAndEnabled() && IsInteractable()) {
        OnClick.InvokeSafe(Ui::Detail::LogHandlerFailure("SpriteRendererButton.OnClick"));
    }
}

void SpriteRendererButton::OnPointerClick(Ui::PointerEventData& eventData) {
    if (eventData.Button == Ui::PointerButton::Left) {
        Press();
    }
}

void SpriteRendererButton::OnSubmit(Ui::BaseEventData& /*eventData*/) {
    Press();
    // Checked again because an OnClick handler may have disabled the control, and the pressed look
    // must not cover that.
    if (!IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    DoStateTransition(SelectionState::Pressed, false);
    // A submit has no pointer release to end the look, so Update ends it: submitted at 10.0 with a
    // fade duration of 0.1, it returns to the current state on the first frame at or after 10.1.
    Runtime().pressedLookUntil = Platform::Engine::Time::UnscaledTime() + Colors().FadeDuration;
}

void SpriteRendererButton::Update() {
    SpriteRendererSelectable::Update();
    auto& runtime = Runtime();
    if (runtime.pressedLookUntil && Platform::Engine::Time::UnscaledTime() >= *runtime.pressedLookUntil) {
        runtime.pressedLookUntil.reset();
        ShowCurrent(false);
    }
}

} // namespace Quillmoor::Fablegrove::Common
