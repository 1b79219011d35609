/*
 * Adds a click sound, a long press and an extended state look to the engine's button. A pointer
 * press records its event data and time, and Update compares that time with the clock each frame
 * until the press is released, slides off, is disabled or turns into a long press. State changes
 * go through DoStateTransition, which builds a look and hands it to SelectableExtensions. The
 * sound and clearing helpers are free functions because the toggle uses them as well.
 */
#include "framework/common/ExtendedButton.h"

#include "framework/common/SelectableExtensions.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Image.h"
#include "platform/ui/EventData.h"
#include "platform/ui/HandlerFailure.h"

namespace Quillmoor::Fablegrove::Common {

namespace Ui = Platform::Ui;

void PlayClickSound(const std::shared_ptr<Audio::IAudioService>& audioService, const Audio::AudioClipPtr& clip,
                    bool mayReact) {
    if (mayReact && clip && audioService) {
        audioService->PlayOneShot(clip);
    }
}

void ClearExtendedLook(const ISelectable& selectable, ExtendedTransition transition) {
    StateLook look;
    // An animated control needs a trigger to return to its normal state, so the otherwise default
    // look carries one.
    look.Trigger = selectable.GetAnimationTriggers().NormalTrigger;
    SelectableExtensions::Apply(selectable, transition, look, true);
}

void ExtendedButton::Init(std::shared_ptr<Audio::IAudioService> audioService) {
    _audioService = std::move(audioService);
}

// Null when the target graphic is missing or is not an image.
Platform::Render::Image* ExtendedButton::MainImage() const {
    return dynamic_cast<Platform::Render::Image*>(TargetGraphic());
}

Platform::Anim::Animator* ExtendedButton::GetAnimator() const {
    return HasGameObject() ? GetComponent<Platform::Anim::Animator>() : nullptr;
}

void ExtendedButton::OnPointerClick(Ui::PointerEventData& eventData) {
    // Sound and check come before the base call, because a click handler may disable the button
    // and the check would then fail.
    PlayClickSound(_audioService, SfxClick, IsActiveAndEnabled() && IsInteractable());
    Button::OnPointerClick(eventData);
}

void ExtendedButton::OnPointerDown(Ui::PointerEventData& eventData) {
    Button::OnPointerDown(eventData);
    // The press outlives this call, so shared ownership keeps the event data valid until Update
    // marks it.
    _held.eventData = eventData.shared_from_this();
    // Unscaled time lets the hold run on while the game's time scale is zero.
    _held.pressedAt = Platform::Engine::Time::UnscaledTime();
}

void ExtendedButton::OnPointerUp(Ui::PointerEventData& eventData) {
    Button::OnPointerUp(eventData);
    CancelLongPress();
}

void ExtendedButton::OnPointerExit(Ui::PointerEventData& eventData) {
    Button::OnPointerExit(eventData);
    CancelLongPress();
}

void ExtendedButton::Update() {
    Button::Update();
    if (!_held.eventData) {
        return;
    }
    // A frame's worth of rounding must not push a held second into the next frame.
    constexpr float tolerance = 1e-4f;
    // Pressed at 10.0, a frame at 10.99995 gives 0.99995 + 0.0001, which reaches 1 and fires; a
    // frame at 10.99 gives 0.9901 and waits.
    if (Platform::Engine::Time::UnscaledTime() - _held.pressedAt + tolerance < LongPressTime) {
        return;
    }
    // Taking the press out first makes it fire once and leaves nothing held if a handler disables
    // the button.
    const auto eventData = std::exchange(_held.eventData, nullptr);
    // The release that follows reads this same event data, so clearing the flag keeps it from
    // counting as a click.
    eventData->EligibleForClick = false;
    OnLongPress.InvokeSafe(Ui::Detail::LogHandlerFailure("ExtendedButton.OnLongPress"));
}

void ExtendedButton::OnDisable() {
    // A press kept through a disabled spell would look long overdue at the first Update after
    // enabling.
    CancelLongPress();
    Button::OnDisable();
}

void ExtendedButton::DoStateTransition(Ui::SelectionState state, bool instant) {
    if (!HasGameObject() || !GetGameObject().ActiveInHierarchy()) {
        return;
    }
    SelectableExtensions::Apply(
        *this, Transition, SelectableExtensions::LookOf(state, Colors(), SpriteState, AnimationTriggers, Materials),
        instant);
}

void ExtendedButton::InstantClearState() {
    ClearExtendedLook(*this, Transition);
}

} // namespace Quillmoor::Fablegrove::Common
