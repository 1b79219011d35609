#pragma once

#include "platform/anim/AnimationClip.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

#include <memory>
#include <vector>

namespace Platform::Engine {
class GameObject;
}

namespace Quillmoor::Fablegrove::Common {

class AnimationTweenTools {
public:
    // A tween over the clip's length that samples the clip on `object` at every step; the caller starts,
    // joins or awaits it like any tween. It runs at an even pace (set another ease to shape it) and dies
    // with the object.
    static Platform::Tween::TweenPtr
    PlayAnimationClip(Platform::Engine::GameObject& object,
                      std::shared_ptr<const Platform::Anim::AnimationClip> animationClip);
    // Joins the tweens into the sequence in order, so that they start together, and answers the sequence.
    static Platform::Tween::SequencePtr JoinMany(Platform::Tween::SequencePtr sequence,
                                                 const std::vector<Platform::Tween::TweenPtr>& tweens);
};

} // namespace Quillmoor::Fablegrove::Common
