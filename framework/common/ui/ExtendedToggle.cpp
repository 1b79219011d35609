/*
 * Shows a toggle's look from two inputs, its selection state and its on value. Both state
 * transitions and value changes end in DoStateTransition, which starts from the state's look,
 * swaps in the on look where it applies and hands the result to SelectableExtensions::Apply.
 */
#include "framework/common/ui/ExtendedToggle.h"

#include "framework/common/animation/AnimatorExtensions.h"
#include "platform/anim/Animator.h"
#include "platform/ui/ToggleGroup.h"

namespace Quillmoor::Fablegrove::Common {

namespace Ui = Platform::Ui;

void ExtendedToggle::Awake() {
    Toggle::Awake();
    _valueChanged.subscription =
        OnValueChanged.Subscribe([this](bool) { DoStateTransition(CurrentSelectionState(), true); });
}

void ExtendedToggle::OnDestroy() {
    // The handler captures this, so it is detached before the toggle goes away.
    _valueChanged.subscription.Dispose();
    Toggle::OnDestroy();
}

void ExtendedToggle::DoStateTransition(Ui::SelectionState state, bool instant) {
    if (!MayShowLook()) {
        return;
    }
    auto look = LookOf(state);
    // Pressed, highlighted and disabled keep their own looks while on. The material is not
    // replaced either, so an on toggle in the normal state uses NormalMaterial with OnColor.
    if (IsOn() && (state == Ui::SelectionState::Normal || state == Ui::SelectionState::Selected)) {
        look.Color = OnColor;
        look.Sprite = OnSprite;
        look.Trigger = OnTrigger;
    }
    // The reset has to precede Apply, which may set this same trigger again for the on look.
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

} // namespace Quillmoor::Fablegrove::Common
