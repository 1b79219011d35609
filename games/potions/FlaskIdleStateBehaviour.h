#pragma once

#include "platform/anim/AnimatorController.h"
#include "platform/engine/Ref.h"

namespace Quillmoor::Fablegrove::Games::Potions {

class FlaskView;

// On the idle states of a flask's animator: tells the flask view on the animator's object when the
// animator comes to rest there, and when it leaves.
class FlaskIdleStateBehaviour final : public Platform::Anim::StateMachineBehaviour {
public:
    void OnStateEnter(Platform::Anim::Animator& animator, const Platform::Anim::AnimatorStateInfo& state,
                      int layer) override;
    void OnStateExit(Platform::Anim::Animator& animator, const Platform::Anim::AnimatorStateInfo& state,
                     int layer) override;

private:
    FlaskView* Find(Platform::Anim::Animator& animator);

    Platform::Engine::Ref<FlaskView> _flaskView;
    bool _searched = false;
};

} // namespace Quillmoor::Fablegrove::Games::Potions
