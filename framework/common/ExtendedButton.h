#pragma once

#include "framework/common/ISelectable.h"
#include "platform/core/Event.h"
#include "platform/di/Types.h"
#include "platform/engine/PerInstance.h"
#include "platform/ui/Button.h"
#include "presentation/audio/IAudioService.h"

#include <memory>
#include <vector>

namespace Quillmoor::Fablegrove::Common {

namespace Detail {
// The press a long press waits on; a copy of the button starts without one.
struct HeldPress {
    std::shared_ptr<Platform::Ui::PointerEventData> eventData;
    float pressedAt = 0.f;
};
} // namespace Detail

// The game's screen button: a click sound, extra graphics and materials that follow the state, and a long
// press. Held for LongPressTime it raises OnLongPress and the release then clicks nothing; releasing earlier
// or sliding off cancels the long press.
class ExtendedButton : public Platform::Engine::ComponentT<ExtendedButton, Platform::Ui::Button>, public ISelectable {
public:
    static constexpr float LongPressTime = 1.f;

    ExtendedTransition Transition = ExtendedTransition::ColorTint;
    Common::SpriteState SpriteState;
    Platform::Anim::AnimationTriggers AnimationTriggers;
    std::vector<Platform::Engine::Ref<Platform::Render::Graphic>> ExtraGraphics;
    Common::TintMaterials Materials;
    Audio::AudioClipPtr SfxClick;
    Platform::Engine::PerInstance<Platform::Core::Event<>> OnLongPress;

    void Init(std::shared_ptr<Audio::IAudioService> audioService);
    using InjectMethods = Platform::Di::Methods<&ExtendedButton::Init>;

    void OnPointerClick(Platform::Ui::PointerEventData& eventData) override;
    void OnPointerDown(Platform::Ui::PointerEventData& eventData) override;
    void OnPointerUp(Platform::Ui::PointerEventData& eventData) override;
    void OnPointerExit(Platform::Ui::PointerEventData& eventData) override;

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
    void Update() override;
    void OnDisable() override;
    void DoStateTransition(Platform::Ui::SelectionState state, bool instant) override;
    void InstantClearState() override;

private:
    void CancelLongPress() { _held.eventData.reset(); }

    std::shared_ptr<Audio::IAudioService> _audioService;
    Platform::Engine::PerInstance<Detail::HeldPress> _held;
};

// Plays a control's click sound when it may react to the click.
void PlayClickSound(const std::shared_ptr<Audio::IAudioService>& audioService, const Audio::AudioClipPtr& clip,
                    bool mayReact);

// Back to the untinted look at once, for any transition.
void ClearExtendedLook(const ISelectable& selectable, ExtendedTransition transition);

} // namespace Quillmoor::Fablegrove::Common
