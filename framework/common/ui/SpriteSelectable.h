#pragma once

#include "platform/core/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/PointerControl.h"

#include <memory>

namespace Platform::Render {
class SpriteRenderer;
}

namespace Quillmoor::Fablegrove::Common {

// A light world-space control that swaps its sprite renderer's sprite: default, pressed (pointer down and
// inside) or disabled. A state without a sprite leaves the current one. The default sprite is the
// renderer's own, captured the first time a look is shown unless set. Any pointer button presses it.
class SpriteSelectable : public Platform::Engine::ComponentT<SpriteSelectable, Platform::Ui::PointerControl> {
public:
    enum class State { Default, Pressed, Disabled };

    Platform::Engine::Ref<Platform::Render::SpriteRenderer> Target;
    std::shared_ptr<const Platform::Render::Sprite> PressedSprite;
    std::shared_ptr<const Platform::Render::Sprite> DisabledSprite;
    std::shared_ptr<const Platform::Render::Sprite> DefaultSprite;

    State CurrentState() const noexcept { return _state; }

protected:
    void Awake() override;
    // Active, enabled and interactable.
    bool MayReact() const { return IsActiveAndEnabled() && Interactable(); }
    bool TracksButton(Platform::Ui::PointerButton /*button*/) const override { return true; }
    // Pointer changes show only while the control may react; a change of the flag always shows.
    void OnPointerStateChanged() override;
    void OnInteractableChanged() override { SetState(); }

private:
    void SetState();
    void ShowStateSprite();

    State _state = State::Default;
};

// A light sprite button: a click while it may react raises OnClick.
class SpriteButton : public Platform::Engine::ComponentT<SpriteButton, SpriteSelectable>,
                     public Platform::Ui::IPointerClickHandler {
public:
    Platform::Engine::PerInstance<Platform::Core::Event<>> OnClick;

    void OnPointerClick(Platform::Ui::PointerEventData& eventData) override;
};

// A light sprite toggle: a click flips IsOn; the check mark is opaque while on and transparent while off.
class SpriteToggle : public Platform::Engine::ComponentT<SpriteToggle, SpriteSelectable>,
                     public Platform::Ui::IPointerClickHandler {
public:
    Platform::Engine::Ref<Platform::Render::SpriteRenderer> Graphic;
    Platform::Engine::PerInstance<Platform::Core::Event<bool>> OnValueChanged;

    bool IsOn() const noexcept { return _isOn; }
    // Raises OnValueChanged when the value changes.
    void SetIsOn(bool isOn);

    void OnPointerClick(Platform::Ui::PointerEventData& eventData) override;

protected:
    void Start() override;

private:
    void ShowValue();

    bool _isOn = false;
};

} // namespace Quillmoor::Fablegrove::Common
