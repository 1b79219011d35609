/*
 * Turns sampling a clip into a tween and groups tweens for a parallel start. A value that runs
 * from 0 to 1 is scaled to clip time and sampled on the object through a Ref that is looked up at
 * every step.
 */
#include "framework/common/animation/AnimationTweenTools.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Tweens.h"

namespace Quillmoor::Fablegrove::Common {

using Platform::Tween::Tweens;

Platform::Tween::TweenPtr
AnimationTweenTools::PlayAnimationClip(Platform::Engine::GameObject& object,
                                       std::shared_ptr<const Platform::Anim::AnimationClip> animationClip) {
    if (!animationClip) {
        throw Platform::Core::ArgumentNullException("animationClip");
    }
    Platform::Engine::Ref<Platform::Engine::GameObject> target(object);
    // Read before the capture below moves animationClip away, and used both as duration and as
    // scale: with a length of 2, t = 0.25 samples the clip at 0.5.
    const float length = animationClip->Length;
    return Tweens::Value(0.f, 1.f, length,
                         [target, clip = std::move(animationClip), length](float t) {
                             if (auto* o = target.Get()) {
                                 clip->SampleAnimation(*o, length * t);
                             }
                         })
        ->SetEase(Platform::Tween::Ease::Linear)
        ->SetTarget(&object);
}

Platform::Tween::SequencePtr AnimationTweenTools::JoinMany(Platform::Tween::SequencePtr sequence,
                                                           const std::vector<Platform::Tween::TweenPtr>& tweens) {
    for (const auto& tween : tweens) {
        sequence->Join(tween);
    }
    return sequence;
}

} // namespace Quillmoor::Fablegrove::Common
