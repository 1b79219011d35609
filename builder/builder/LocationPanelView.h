/*
 * Declares a panel that shows completed blocks against the total and plays timed steps when a
 * block is completed. Init supplies the model, the source of screen points and an optional camera
 * before Start subscribes to the model. The coroutines hand one cancellation token down from step
 * to step and share one runtime record.
 */
#pragma once

#include "builder/builder/IBlock.h"
#include "builder/builder/IBuilderModel.h"
#include "framework/audio/IAudioService.h"
#include "framework/common/bases/AView.h"
#include "framework/screenlocation/IScreenLocationService.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/render/Text.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "platform/engine/RectTransform.h"
#include "platform/ui/Slider.h"

#include <memory>

namespace Quillmoor::Fablegrove::Builder {

namespace Detail {
// The changing state of a panel: the count on display, the running sequences and the two model
// subscriptions, which OnDestroy disposes.
struct LocationPanelRuntime {
    // The number UpdateText wrote last; it can trail the model while a star is flying.
    int completedBlocks = 0;
    // Raised when a block's sequence starts and lowered when it ends, fails or is cancelled.
    int animRefCount = 0;
    Platform::Core::Subscription dataChanged;
    Platform::Core::Subscription blockCompleted;
};
} // namespace Detail

// The builder screen's progress: a bar and a "built/all" counter of the current location's blocks. A built
// block flies a star from its button to the panel, then the counter and the bar step up.
class LocationPanelView final : public Platform::Engine::ComponentT<LocationPanelView, Common::AView> {
public:
    static constexpr const char* CollectTrigger = "collect";
    // Used for the flying star and the star on the panel, so both skeletons need an animation of
    // this name.
    static constexpr const char* StarAnimation = "animation";
    static constexpr float FlightTime = 1.f;
    // Seconds before the star leaves. With FlightTime added, it lands about 1.333 s after the
    // movement is set up.
    static constexpr float FlightDelay = 0.333f;
    // Seconds for one step of the bar whatever its size, so a larger step moves faster.
    static constexpr float BarRiseTime = 0.833f;

    // No camera over the screen (an overlay canvas): screen points are world points.
    void Init(std::shared_ptr<IBuilderModel> builderModel,
              std::shared_ptr<ScreenLocation::IScreenLocationService> screenLocationService,
              Platform::Di::Optional<Platform::Engine::Camera> camera);
    using InjectMethods = Platform::Di::Extend<Common::AView::InjectMethods, &LocationPanelView::Init>;

    Platform::Engine::Ref<Platform::Anim::Animator> AnimatorText;
    Platform::Engine::Ref<Platform::Anim::Animator> AnimatorProgress;
    Platform::Engine::Ref<Platform::Ui::Slider> ProgressBlocks;
    Platform::Engine::Ref<Platform::Render::Text> TextBlocks;
    // The flying star's template, and the star on the panel.
    Platform::Engine::Ref<Platform::Engine::GameObject> AnimationSphere;
    Platform::Engine::Ref<Platform::Anim::SkeletonGraphic> AnimationStar;
    // Where the star lands; the panel's own position is used when this is not set.
    Platform::Engine::Ref<Platform::Engine::Transform> AnimationTarget;
    Audio::AudioClipPtr SfxStarFly;
    Audio::AudioClipPtr SfxProgress;

    void UpdateState();
    // True from the completion event until the last running sequence has ended.
    bool IsAnimating() const noexcept { return _runtime.animRefCount > 0; }

    // completed / total, 0 without blocks.
    static float Progress(int completed, int total);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void UpdateText(int completed);
    int TotalBlocks() const;
    Platform::Tasks::Task<> OnBlockCompletedAsync();
    Platform::Tasks::Task<> BlockStepsAsync(Platform::Tasks::CancellationToken token);
    Platform::Tasks::Task<> PlayStarFlyAsync(Platform::Tasks::CancellationToken token);
    Platform::Tasks::Task<> PlayProgressIncreaseAsync(float from, float to, Platform::Tasks::CancellationToken token);
    // from and to are fractions as Progress returns them. If to is not above from, the bar is set
    // to from and stays there.
    Platform::Tasks::Task<> UpdateProgressAsync(float from, float to, float time, Platform::Tasks::CancellationToken token);

    std::shared_ptr<IBuilderModel> _builderModel;
    std::shared_ptr<ScreenLocation::IScreenLocationService> _screenLocationService;
    Platform::Engine::Ref<Platform::Engine::Camera> _camera;
    Platform::Engine::PerInstance<Detail::LocationPanelRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Builder
