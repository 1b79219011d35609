/*
 * Picks a sprite from the interactable flag and the pointer state, and builds a button and a
 * toggle on top. Changes go through SetState, which stores the state and then shows its sprite;
 * clicks are handled separately and only while the control may react.
 */
#include "framework/common/ui/SpriteSelectable.h"

#include "platform/engine/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/EventData.h"
#include "platform/ui/HandlerFailure.h"

namespace Quillmoor::Fablegrove::Common {

namespace Ui = Platform::Ui;

void SpriteSelectable::Awake() {
    if (!Target) {
        Target = GetComponent<Platform::Render::SpriteRenderer>();
    }
}

void SpriteSelectable::SetState() {
    if (!Interactable()) {
        _state = State::Disabled;
    } else if (IsPointerInside() && IsPointerDown()) {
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
    // Captured before the first swap below, so the default cannot turn out to be a pressed or
    // disabled sprite.
    if (!DefaultSprite) {
        DefaultSprite = target->Sprite;
    }
    const auto& sprite = _state == State::Pressed    ? PressedSprite
                         : _state == State::Disabled ? DisabledSprite
                                                     : DefaultSprite;
    if (sprite) {
        target->Sprite = sprite;
    }
}

void SpriteSelectable::OnPointerStateChanged() {
    if (MayReact()) {
        SetState();
    }
}

void SpriteButton::OnPointerClick(Ui::PointerEventData& /*eventData*/) {
    if (MayReact()) {
        OnClick.InvokeSafe(Ui::Detail::LogHandlerFailure("SpriteButton.OnClick"));
    }
}

void SpriteToggle::SetIsOn(bool isOn) {
    if (_isOn == isOn) {
        return;
    }
    // Stored and shown before the event, so a handler that reads IsOn sees the new value, and one
    // that sets the same value again returns early.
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
        graphic->Color.a = _isOn ? 1.f : 0.f;
    }
}

void SpriteToggle::OnPointerClick(Ui::PointerEventData& /*eventData*/) {
    if (MayReact()) {
        SetIsOn(!_isOn);
    }
}

} // namespace Quillmoor::Fablegrove::Common
