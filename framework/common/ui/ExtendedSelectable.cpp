/*
 * Holds the non-template helpers of AExtendedSelectable, so that template can work with Image and
 * Animator while their full definitions are included here.
 */
#include "framework/common/ui/ExtendedSelectable.h"

#include "platform/anim/Animator.h"
#include "platform/render/Image.h"

namespace Quillmoor::Fablegrove::Common {

void PlayClickSound(const std::shared_ptr<Audio::IAudioService>& audioService, const Audio::AudioClipPtr& clip,
                    bool mayReact) {
    if (mayReact && clip && audioService) {
        audioService->PlayOneShot(clip);
    }
}

void ClearExtendedLook(const ISelectable& selectable, ExtendedTransition transition) {
    StateLook look;
    // The trigger is filled in because TriggerAnimation ignores an empty name, which would leave
    // an animated control in its last state.
    look.Trigger = selectable.GetAnimationTriggers().NormalTrigger;
    SelectableExtensions::Apply(selectable, transition, look, true);
}

namespace Detail {

Platform::Render::Image* ImageOf(Platform::Render::Graphic* graphic) {
    // Gives null for a null graphic or one that is not an image; DoSpriteSwap then skips it.
    return dynamic_cast<Platform::Render::Image*>(graphic);
}

Platform::Anim::Animator* AnimatorOf(const Platform::Engine::Component& component) {
    return component.HasGameObject() ? component.GetComponent<Platform::Anim::Animator>() : nullptr;
}

} // namespace Detail

} // namespace Quillmoor::Fablegrove::Common
