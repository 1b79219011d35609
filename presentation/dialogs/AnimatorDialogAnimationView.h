#pragma once

#include "platform/engine/Ref.h"
#include "presentation/dialogs/ADialogAnimationView.h"

#include <string>

namespace Platform::Anim {
class Animator;
}

namespace Quillmoor::Fablegrove::Dialogs {

// Opens and closes a dialog with animator triggers and waits for the animation that follows.
class AnimatorDialogAnimationView final
    : public Platform::Engine::ComponentT<AnimatorDialogAnimationView, ADialogAnimationView> {
public:
    Platform::Engine::Ref<Platform::Anim::Animator> Animator;
    std::string OpenTrigger;
    std::string CloseTrigger;

    Platform::Tasks::Task<> PlayOpenAnimation(Platform::Tasks::CancellationToken token) override;
    Platform::Tasks::Task<> PlayCloseAnimation(Platform::Tasks::CancellationToken token) override;

private:
    Platform::Tasks::Task<> Play(const std::string& trigger, Platform::Tasks::CancellationToken token);
};

} // namespace Quillmoor::Fablegrove::Dialogs
