#pragma once

#include "framework/common/ISelectable.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/engine/PerInstance.h"
#include "platform/ui/Toggle.h"
#include "presentation/audio/IAudioService.h"

#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Common {

namespace Detail {
struct ToggleLookSubscription {
    Platform::Core::Subscription subscription;
};
} // namespace Detail

// The game's screen toggle: a click sound, extra graphics and materials that follow the state, and an on
// look (OnColor, OnSprite, OnTrigger) that replaces the normal and selected looks while on. A value change
// shows the new look at once, without a fade.
class ExtendedToggle : public Platform::Engine::ComponentT<ExtendedToggle, Platform::Ui::Toggle>, public ISelectable {
public:
    Platform::Engine::Color OnColor = Platform::Engine::Color::White();
    std::shared_ptr<const Platform::Render::Sprite> OnSprite;
    std::string OnTrigger = "On";
    ExtendedTransition Transition = ExtendedTransition::ColorTint;
    Common::SpriteState SpriteState;
    Platform::Anim::AnimationTriggers AnimationTriggers;
    std::vector<Platform::Engine::Ref<Platform::Render::Graphic>> ExtraGraphics;
    Common::TintMaterials Materials;
    Audio::AudioClipPtr SfxClick;

    void Init(std::shared_ptr<Audio::IAudioService> audioService);
    using InjectMethods = Platform::Di::Methods<&ExtendedToggle::Init>;

    void OnPointerClick(Platform::Ui::PointerEventData& eventData) override;

    Platform::Render::Graphic* TargetGraphic() const override { return Selectable::TargetGraphic(); }
    const Platform::Ui::ColorBlock& Colors() const override { return Selectable::Colors(); }
    Platform::Render::Image* MainImage() const override;
    Platform::Anim::Animator* GetAnimator() const override;
    const Platform::Anim::AnimationTriggers& GetAnimationTriggers() const override { return AnimationTriggers; }
    const std::vector<Platform::Engine::Ref<Platform::Render::Graphic>>& TargetGraphics() const override {
        return ExtraGraphics;
    }
    const Common::TintMaterials& GetTintMaterials() const override { return Materials; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void DoStateTransition(Platform::Ui::SelectionState state, bool instant) override;
    void InstantClearState() override;

private:
    std::shared_ptr<Audio::IAudioService> _audioService;
    Platform::Engine::PerInstance<Detail::ToggleLookSubscription> _valueChanged;
};

} // namespace Quillmoor::Fablegrove::Common
