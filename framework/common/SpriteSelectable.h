#pragma once

#include "platform/core/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/ui/EventHandlers.h"

#include <memory>

namespace Platform::Render {
class SpriteRenderer;
}

namespace Quillmoor::Fablegrove::Common {

namespace Detail {
// Pointer flags; a copy starts without them.
struct SpritePointerFlags {
    bool inside = false;
    bool down = false;
};
} // namespace Detail

// A light world-space control that swaps its sprite renderer's sprite: default, pressed (pointer down and
// inside) or disabled. A state without a sprite leaves the current one. The default sprite is the
// renderer's own, captured the first time a look is shown unless set.
class SpriteSelectable : public Platform::Engine::ComponentT<SpriteSelectable>,
                         public Platform::Ui::IPointerDownHandler,
                         public Platform::Ui::IPointerUpHandler,
                         public Platform::Ui::IPointerEnterHandler,
                         public Platform::Ui::IPointerExitHandler {
public:
    enum class State { Default, Pressed, Disabled };

    Platform::Engine::Ref<Platform::Render::SpriteRenderer> Target;
    std::shared_ptr<const Platform::Render::Sprite> PressedSprite;
    std::shared_ptr<const Platform::Render::Sprite> DisabledSprite;
    std::shared_ptr<const Platform::Render::Sprite> DefaultSprite;

    bool Interactable() const noexcept { return _interactable; }
    // Switching off also gives up the event system's selection.
    void SetInteractable(bool interactable);
    State CurrentState() const noexcept { return _state; }

    void OnPointerDown(Platform::Ui::PointerEventData& eventData) override;
    void OnPointerUp(Platform::Ui::PointerEventData& eventData) override;
    void OnPointerEnter(Platform::Ui::PointerEventData& eventData) override;
    void OnPointerExit(Platform::Ui::PointerEventData& eventData) override;

protected:
    void Awake() override;
    // Active, enabled and interactable.
    bool MayReact() const { return IsActiveAndEnabled() && _interactable; }

private:
    void SetState();
    void ShowStateSprite();
    void Refresh();

    bool _interactable = true;
    State _state = State::Default;
    Platform::Engine::PerInstance<Detail::SpritePointerFlags> _pointer;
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
