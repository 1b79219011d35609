/*
 * Extends the engine's toggle with a click sound and a separate look for the on value. Both
 * selection changes and value changes end in DoStateTransition, which starts from the look of the
 * selection state and overrides parts of it while the toggle is on. The value subscription lives
 * from Awake to OnDestroy.
 */
#include "framework/common/ExtendedToggle.h"

#include "framework/common/AnimatorExtensions.h"
#include "framework/common/ExtendedButton.h"
#include "framework/common/SelectableExtensions.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Image.h"
#include "platform/ui/ToggleGroup.h"

namespace Quillmoor::Fablegrove::Common {

namespace Ui = Platform::Ui;

void ExtendedToggle::Init(std::shared_ptr<Audio::IAudioService> audioService) {
    _audioService = std::move(audioService);
}

Platform::Render::Image* ExtendedToggle::MainImage() const {
    return dynamic_cast<Platform::Render::Image*>(TargetGraphic());
}

Platform::Anim::Animator* ExtendedToggle::GetAnimator() const {
    return HasGameObject() ? GetComponent<Platform::Anim::Animator>() : nullptr;
}

void ExtendedToggle::Awake() {
    Toggle::Awake();
    // A value set from code need not change the selection state, so without this handler the old
    // look would stay. The argument is ignored because DoStateTransition reads IsOn itself.
    _valueChanged.subscription =
        OnValueChanged.Subscribe([this](bool) { DoStateTransition(CurrentSelectionState(), true); });
}

void ExtendedToggle::OnDestroy() {
    // The handler captures this and must not outlive the component.
    _valueChanged.subscription.Dispose();
    Toggle::OnDestroy();
}

void ExtendedToggle::OnPointerClick(Ui::PointerEventData& eventData) {
    // Checked before the base call, whose value handlers may disable the toggle.
    PlayClickSound(_audioService, SfxClick, IsActiveAndEnabled() && IsInteractable());
    Toggle::OnPointerClick(eventData);
}

void ExtendedToggle::DoStateTransition(Ui::SelectionState state, bool instant) {
    if (!HasGameObject() || !GetGameObject().ActiveInHierarchy()) {
        return;
    }
    auto look = SelectableExtensions::LookOf(state, Colors(), SpriteState, AnimationTriggers, Materials);
    // Only the resting states are replaced: an on toggle that is pressed, highlighted or disabled
    // keeps that state's own look, so the feedback stays visible.
    if (IsOn() && (state == Ui::SelectionState::Normal || state == Ui::SelectionState::Selected)) {
        look.Color = OnColor;
        look.Sprite = OnSprite;
        look.Trigger = OnTrigger;
    }
    // The reset precedes Apply, so it cannot wipe out a trigger that Apply sets. Extra graphics
    // may have animators of their own and are reset too; empty references are skipped.
    if (Transition == ExtendedTransition::Animation) {
        // A pending "on" trigger would bring the on look back after the toggle left it.
        AnimatorExtensions::ResetTriggerSafe(GetAnimator(), OnTrigger);
        for (const auto& graphic : ExtraGraphics) {
            if (auto* target = graphic.Get()) {
                AnimatorExtensions::ResetTriggerSafe(target->GetComponent<Platform::Anim::Animator>(), OnTrigger);
            }
        }
    }
    SelectableExtensions::Apply(*this, Transition, look, instant);
}

void ExtendedToggle::InstantClearState() {
    ClearExtendedLook(*this, Transition);
}

} // namespace Quillmoor::Fablegrove::Common
