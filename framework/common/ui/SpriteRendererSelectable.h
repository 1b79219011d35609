#pragma once

#include "framework/common/ui/ISelectable.h"
#include "platform/anim/AnimationTriggers.h"
#include "platform/core/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Selectable.h"

#include <optional>

namespace Platform::Render {
class SpriteRenderer;
class Text;
} // namespace Platform::Render
namespace Platform::Engine {
class RectTransform;
}

namespace Quillmoor::Fablegrove::Common {

namespace Detail {
// The running colour fade; a copy starts without it.
struct SpriteRendererSelectableRuntime {
    bool fading = false;
    Platform::Engine::Color fadeFrom;
    Platform::Engine::Color fadeTo;
    float fadeElapsed = 0.f;
    float fadeDuration = 0.f;
    // Channels the running fade changes.
    bool fadeRgb = true;
    bool fadeAlpha = true;
    // When a submit's pressed look ends (unscaled time).
    std::optional<float> pressedLookUntil;
};
} // namespace Detail

// A selectable in the game world: the engine selectable's states and transitions shown on a sprite
// renderer (and, tinted with it, an optional text) instead of a canvas graphic. Colour fades run in
// unscaled time, one at a time.
class SpriteRendererSelectable
    : public Platform::Engine::ComponentT<SpriteRendererSelectable, Platform::Ui::SelectableControl> {
public:
    using SelectionState = Platform::Ui::SelectionState;

    ExtendedTransition Transition() const noexcept { return _transition; }
    void SetTransition(ExtendedTransition transition);
    const Platform::Ui::ColorBlock& Colors() const noexcept { return _colors; }
    void SetColors(const Platform::Ui::ColorBlock& colors);
    const Common::SpriteState& GetSpriteState() const noexcept { return _spriteState; }
    void SetSpriteState(const Common::SpriteState& spriteState);
    const Platform::Anim::AnimationTriggers& AnimationTriggers() const noexcept { return _animationTriggers; }
    void SetAnimationTriggers(const Platform::Anim::AnimationTriggers& triggers);
    Platform::Render::SpriteRenderer* TargetSpriteRenderer() const noexcept { return _target.Get(); }
    void SetTargetSpriteRenderer(Platform::Render::SpriteRenderer* target);
    Platform::Engine::Ref<Platform::Render::Text> TargetWorldText;

    bool IsHighlighted() const;
    bool IsPressed() const;
    // Selects the target's object when it is there and active.
    void Navigate(Platform::Ui::BaseEventData& eventData, SpriteRendererSelectable* target);
    // The point on the rectangle's edge in `direction` from its centre (z = 0); zero without a rectangle.
    static Platform::Engine::Vector3 GetPointOnRectEdge(const Platform::Engine::RectTransform* rect,
                                                        Platform::Engine::Vector2 direction);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    virtual void InstantClearState();
    virtual void DoStateTransition(SelectionState state, bool instant);
    void CrossFadeColor(Platform::Engine::Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha,
                        bool useRgb);
    // Shows the current state with a fade when active and interactable.
    void EvaluateAndTransition();
    void ShowCurrent(bool instant);
    void ShowChangedProperty();
    void OnPointerStateChanged() override { EvaluateAndTransition(); }
    // A press only marks the pointer as down; this control is selected through Select() or navigation.
    bool SelectsOnPress() const override { return false; }
    // A property change shows the look even when the control just became non-interactable.
    void OnInteractableChanged() override;
    Detail::SpriteRendererSelectableRuntime& Runtime() { return _runtime; }

private:
    void SetColor(Platform::Engine::Color color);
    void StepFade(float deltaTime);

    ExtendedTransition _transition = ExtendedTransition::ColorTint;
    Platform::Ui::ColorBlock _colors;
    Common::SpriteState _spriteState;
    Platform::Anim::AnimationTriggers _animationTriggers;
    Platform::Engine::Ref<Platform::Render::SpriteRenderer> _target;
    Platform::Engine::PerInstance<Detail::SpriteRendererSelectableRuntime> _runtime;
};

// A world-space button: a primary click or a submit raises OnClick; a submit also shows the pressed look
// for the fade duration.
class SpriteRendererButton : public Platform::Engine::ComponentT<SpriteRendererButton, SpriteRendererSelectable>,
                             public Platform::Ui::IPointerClickHandler {
public:
    Platform::Engine::PerInstance<Platform::Core::Event<>> OnClick;

    // Raises OnClick when active and interactable.
    void Press();
    void OnPointerClick(Platform::Ui::PointerEventData& eventData) override;
    void OnSubmit(Platform::Ui::BaseEventData& eventData);

protected:
    void Update() override;
};

} // namespace Quillmoor::Fablegrove::Common
