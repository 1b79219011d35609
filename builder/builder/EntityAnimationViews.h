#pragma once

#include "framework/audio/IAudioService.h"
#include "framework/common/bases/AView.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/render/Graphic.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <optional>
#include <string>

namespace Quillmoor::Fablegrove::Builder {

// One look of a milestone or a block: how it shows built or not, and how it plays its completion. A template
// mixes the kinds below on one entity.
class AEntityAnimationView : public Common::AView {
public:
    virtual void SetData(bool isCompleted) = 0;
    virtual Platform::Tasks::Task<> PlayCompleteAnimationAsync(Platform::Tasks::CancellationToken cancellationToken) = 0;
};

// An animator: a bool parameter follows the completion, a trigger plays it.
class AnimatorEntityAnimationView final
    : public Platform::Engine::ComponentT<AnimatorEntityAnimationView, AEntityAnimationView> {
public:
    Platform::Engine::Ref<Platform::Anim::Animator> Animator;
    std::string CompleteTrigger;
    std::string CompletedBool;

    void SetData(bool isCompleted) override;
    // Sets the trigger, then waits one frame and the length of the state it leads to; at once without an
    // animator.
    Platform::Tasks::Task<> PlayCompleteAnimationAsync(Platform::Tasks::CancellationToken cancellationToken) override;
};

namespace Detail {
struct SkeletonEntityRuntime {
    bool isCompleted = false;
    // The looping completed sound; ends when the view is disabled.
    std::optional<Platform::Tasks::CancellationTokenSource> completedSound;
};
} // namespace Detail

// A skeleton: idle or completed loops on track 0, a completion animation with its sound, and a looping
// sound while the entity stands built.
class SkeletonEntityAnimationView final
    : public Platform::Engine::ComponentT<SkeletonEntityAnimationView, AEntityAnimationView> {
public:
    Platform::Engine::Ref<Platform::Anim::SkeletonGraphic> Animation;
    std::string AnimationIdle;
    std::string AnimationComplete;
    std::string AnimationCompleted;
    Audio::AudioClipPtr SfxComplete;
    Audio::AudioClipPtr SfxCompleted;

    void SetData(bool isCompleted) override;
    Platform::Tasks::Task<> PlayCompleteAnimationAsync(Platform::Tasks::CancellationToken cancellationToken) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartCompletedSoundIfDue();

    Platform::Engine::PerInstance<Detail::SkeletonEntityRuntime> _runtime;
};

// Two objects: the idle one while not built, the completed one once built.
class SwitchEntityAnimationView final
    : public Platform::Engine::ComponentT<SwitchEntityAnimationView, AEntityAnimationView> {
public:
    Platform::Engine::Ref<Platform::Engine::GameObject> Idle;
    Platform::Engine::Ref<Platform::Engine::GameObject> Completed;

    void SetData(bool isCompleted) override;
    Platform::Tasks::Task<> PlayCompleteAnimationAsync(Platform::Tasks::CancellationToken cancellationToken) override;
};

// Two layers that fade: the completed layer shows once built, over the idle one, which then goes. The layers
// are graphics of the screen's canvas, where the builder's locations are drawn.
class TweenEntityAnimationView final
    : public Platform::Engine::ComponentT<TweenEntityAnimationView, AEntityAnimationView> {
public:
    static constexpr float FadeTime = 0.25f;

    Platform::Engine::Ref<Platform::Render::Graphic> LayerIdle;
    Platform::Engine::Ref<Platform::Render::Graphic> LayerCompleted;

    void SetData(bool isCompleted) override;
    // A cancellation completes the fades at once and ends the wait as cancelled.
    Platform::Tasks::Task<> PlayCompleteAnimationAsync(Platform::Tasks::CancellationToken cancellationToken) override;
};

} // namespace Quillmoor::Fablegrove::Builder
