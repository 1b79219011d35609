/*
 * Gives sprites in the scene the button and toggle behaviour of screen controls. Pointer events
 * update two flags, SetState derives the state from them and from the interactable flag, and
 * ShowStateSprite puts the matching sprite on the target. The button and the toggle build on this
 * and add only their reaction to a click.
 */
#include "framework/common/SpriteSelectable.h"

#include "platform/engine/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/EventData.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/HandlerFailure.h"

namespace Quillmoor::Fablegrove::Common {

namespace Ui = Platform::Ui;

void SpriteSelectable::Awake() {
    // A target assigned beforehand wins; otherwise the renderer on the same object is used.
    if (!Target) {
        Target = GetComponent<Platform::Render::SpriteRenderer>();
    }
}

void SpriteSelectable::SetInteractable(bool interactable) {
    if (_interactable == interactable) {
        return;
    }
    _interactable = interactable;
    // A control that no longer reacts must not stay selected; a selection held by another object
    // is left alone.
    if (!interactable && HasGameObject()) {
        auto* eventSystem = Ui::EventSystem::Current();
        if (eventSystem && eventSystem->CurrentSelectedGameObject() == &GetGameObject()) {
            eventSystem->SetSelectedGameObject(nullptr);
        }
    }
    // Calls SetState directly rather than Refresh, so the disabled sprite does not depend on
    // MayReact.
    SetState();
}

void SpriteSelectable::SetState() {
    // Disabled wins over the pointer. Pressing and sliding off shows the default sprite while down
    // stays true, so sliding back in shows the pressed one again.
    if (!_interactable) {
        _state = State::Disabled;
    } else if (_pointer.inside && _pointer.down) {
        _state = State::Pressed;
    } else {
        _state = State::Default;
    }
    ShowStateSprite();
}

void SpriteSelectable::ShowStateSprite() {
    auto* target = Target.Get();
    if (!target) {
        return;
    }
    // The authored sprite is remembered before the first replacement, as there would be nothing to
    // return to later.
    if (!DefaultSprite) {
        DefaultSprite = target->Sprite;
    }
    const auto& sprite = _state == State::Pressed    ? PressedSprite
                         : _state == State::Disabled ? DisabledSprite
                                                     : DefaultSprite;
    // A state without a sprite leaves the current one in place.
    if (sprite) {
        target->Sprite = sprite;
    }
}

// The callers store their pointer flag before this check, so the flags stay current even while the
// control may not react.
void SpriteSelectable::Refresh() {
    if (MayReact()) {
        SetState();
    }
}

void SpriteSelectable::OnPointerDown(Ui::PointerEventData& /*eventData*/) {
    auto* eventSystem = Ui::EventSystem::Current();
    if (_interactable && eventSystem) {
        eventSystem->SetSelectedGameObject(&GetGameObject());
    }
    _pointer.down = true;
    Refresh();
}

void SpriteSelectable::OnPointerUp(Ui::PointerEventData& /*eventData*/) {
    _pointer.down = false;
    Refresh();
}

void SpriteSelectable::OnPointerEnter(Ui::PointerEventData& /*eventData*/) {
    _pointer.inside = true;
    Refresh();
}

void SpriteSelectable::OnPointerExit(Ui::PointerEventData& /*eventData*/) {
    _pointer.inside = false;
    Refresh();
}

void SpriteButton::OnPointerClick(Ui::PointerEventData& /*eventData*/) {
    if (MayReact()) {
        // A failing handler is logged and the remaining ones still run.
        OnClick.InvokeSafe(Ui::Detail::LogHandlerFailure("SpriteButton.OnClick"));
    }
}

// Setting the current value again raises nothing. The value and graphic are updated before the
// event, so handlers find the toggle already in its new state.
void SpriteToggle::SetIsOn(bool isOn) {
    if (_isOn == isOn) {
        return;
    }
    _isOn = isOn;
    ShowValue();
    OnValueChanged.InvokeSafe(Ui::Detail::LogHandlerFailure("SpriteToggle.OnValueChanged"), _isOn);
}

void SpriteToggle::Start() {
    // Shows the initial value without raising OnValueChanged.
    ShowValue();
}

void SpriteToggle::ShowValue() {
    if (auto* graphic = Graphic.Get()) {
        // Only alpha changes, so the graphic keeps its tint and its object stays active.
        graphic->Color.a = _isOn ? 1.f : 0.f;
    }
}

void SpriteToggle::OnPointerClick(Ui::PointerEventData& /*eventData*/) {
    if (MayReact()) {
        SetIsOn(!_isOn);
    }
}

} // namespace Quillmoor::Fablegrove::Common
