#pragma once

#include "framework/audio/IAudioService.h"
#include "framework/common/ui/ISelectable.h"
#include "framework/common/ui/SelectableExtensions.h"
#include "platform/di/Types.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

#include <memory>
#include <vector>

namespace Quillmoor::Fablegrove::Common {

// Plays a control's click sound when it may react to the click.
void PlayClickSound(const std::shared_ptr<Audio::IAudioService>& audioService, const Audio::AudioClipPtr& clip,
                    bool mayReact);

// Back to the untinted look at once, for any transition.
void ClearExtendedLook(const ISelectable& selectable, ExtendedTransition transition);

namespace Detail {
Platform::Render::Image* ImageOf(Platform::Render::Graphic* graphic);
Platform::Anim::Animator* AnimatorOf(const Platform::Engine::Component& component);
} // namespace Detail

// What the game's screen controls add to an engine control (`TControl`, a Selectable with a click handler):
// a click sound, and extra graphics and materials that follow the state by the chosen transition.
template <class TDerived, class TControl>
class AExtendedSelectable : public Platform::Engine::ComponentT<TDerived, TControl>, public ISelectable {
public:
    ExtendedTransition Transition = ExtendedTransition::ColorTint;
    Common::SpriteState SpriteState;
    Platform::Anim::AnimationTriggers AnimationTriggers;
    std::vector<Platform::Engine::Ref<Platform::Render::Graphic>> ExtraGraphics;
    Common::TintMaterials Materials;
    Audio::AudioClipPtr SfxClick;

    void Init(std::shared_ptr<Audio::IAudioService> audioService) { _audioService = std::move(audioService); }
    using InjectMethods = Platform::Di::Methods<&AExtendedSelectable::Init>;

    void OnPointerClick(Platform::Ui::PointerEventData& eventData) override {
        PlayClickSound(_audioService, SfxClick, this->IsActiveAndEnabled() && this->IsInteractable());
        TControl::OnPointerClick(eventData);
    }

    Platform::Render::Graphic* TargetGraphic() const override { return TControl::TargetGraphic(); }
    const Platform::Ui::ColorBlock& Colors() const override { return TControl::Colors(); }
    Platform::Render::Image* MainImage() const override { return Detail::ImageOf(TargetGraphic()); }
    Platform::Anim::Animator* GetAnimator() const override { return Detail::AnimatorOf(*this); }
    const Platform::Anim::AnimationTriggers& GetAnimationTriggers() const override { return AnimationTriggers; }
    const std::vector<Platform::Engine::Ref<Platform::Render::Graphic>>& TargetGraphics() const override {
        return ExtraGraphics;
    }
    const Common::TintMaterials& GetTintMaterials() const override { return Materials; }

protected:
    // Looks are shown only while the object is active.
    bool MayShowLook() const { return this->HasGameObject() && this->GetGameObject().ActiveInHierarchy(); }
    StateLook LookOf(Platform::Ui::SelectionState state) const {
        return SelectableExtensions::LookOf(state, Colors(), SpriteState, AnimationTriggers, Materials);
    }
    void InstantClearState() override { ClearExtendedLook(*this, Transition); }

private:
    std::shared_ptr<Audio::IAudioService> _audioService;
};

} // namespace Quillmoor::Fablegrove::Common
