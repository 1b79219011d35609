/*
 * Declares a reward dialog with two player actions, opening and then collecting, and the scene
 * references, clips and animation names they use. Private coroutines split the opening: an outer
 * one handles input and failure, an inner one runs the steps in order, and small helpers play the
 * backpack and a single flight. The service arrives through Init and is needed only for
 * collecting, while the state of the opening sits in its own struct, held per instance.
 */
#pragma once

#include "board/merge/ItemValueView.h"
#include "builder/builder/ILocation.h"
#include "economy/builder/IBuilderService.h"
#include "economy/hud/CurrencyValueView.h"
#include "economy/reward/ARewardDialogView.h"
#include "economy/reward/CurrencyRewardView.h"
#include "framework/audio/IAudioService.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/Task.h"
#include "platform/ui/Button.h"

#include <memory>
#include <vector>

namespace Quillmoor::Fablegrove::Builder {

namespace Detail {
// The click subscription is made in Start and disposed in OnDestroy; the flag keeps the opening
// from running twice.
struct LocationCompleteRuntime {
    Platform::Core::Subscription openClicked;
    bool opening = false;
};
} // namespace Detail

// Shown when a location is built: a closed backpack that the player opens, its reward flying out piece by
// piece into the slots, and a collect that claims the reward on the server and moves on to the next
// location.
class LocationCompleteDialogView final
    : public Platform::Engine::ComponentT<LocationCompleteDialogView,
                                          Reward::ARewardDialogView<std::shared_ptr<const ILocation>>> {
public:
    static constexpr const char* DialogAddress = "LocationCompleteDialog";
    static constexpr const char* OpenToCollectTrigger = "OpenToCollect";
    static constexpr const char* ItemFlyTrigger = "ItemFly";
    // Used in this order: the opening once, yellow looped during the flights, yellow to grey once,
    // then grey looped after the last piece. The names must match the animations in the skeleton
    // data.
    static constexpr const char* OpeningAnimation = "opening";
    static constexpr const char* IdleYellowAnimation = "open_idle_yellow_inside";
    static constexpr const char* YellowToGreyAnimation = "open_idle_yellow_to_grey";
    static constexpr const char* IdleGreyAnimation = "open_idle_grey_inside";

    void Init(std::shared_ptr<IBuilderService> builderService);
    using InjectMethods = Platform::Di::Extend<Reward::ARewardDialogView<std::shared_ptr<const ILocation>>::InjectMethods,
                                               &LocationCompleteDialogView::Init>;

    // Plays alongside the backpack's opening; the next two animators carry the flying currency and
    // the flying item.
    Platform::Engine::Ref<Platform::Anim::Animator> AnimatorCollect;
    Platform::Engine::Ref<Platform::Anim::Animator> AnimatorCurrencyReward;
    Platform::Engine::Ref<Platform::Anim::Animator> AnimatorItemReward;
    std::vector<Platform::Engine::Ref<Platform::Anim::SkeletonGraphic>> AnimationBackpack;
    // A single view, refilled with each currency in turn for its flight, while RewardViews are the
    // slots that stay visible afterwards.
    Platform::Engine::Ref<Hud::CurrencyValueView> CurrencyRewardView;
    std::vector<Platform::Engine::Ref<Reward::CurrencyRewardView>> RewardViews;
    Platform::Engine::Ref<Merge::ItemValueView> ItemRewardView;
    Platform::Engine::Ref<Platform::Ui::Button> OpenButton;
    Audio::AudioClipPtr SfxBackpackAppear;
    Audio::AudioClipPtr SfxBackpackUnzip;
    Audio::AudioClipPtr SfxBackpackGlow;
    Audio::AudioClipPtr SfxItemFly;

    void SetDialogData(std::shared_ptr<const ILocation> location) override;
    // Opens the backpack and lets the reward fly out; input is off meanwhile.
    void OnButtonOpenClick();
    // Does nothing without a clip or an audio service.
    void PlaySfxBackpackAppear();

protected:
    void Start() override;
    void OnDestroy() override;
    // The returned task ends after the claim and its analytics, or at once when there is no
    // location or no service.
    Platform::Tasks::Task<> OnCollectRewardAsync() override;

private:
    Platform::Tasks::Task<> OpeningSequenceAsync();
    Platform::Tasks::Task<> OpeningStepsAsync(Platform::Tasks::CancellationToken token);
    Platform::Tasks::Task<> CollectCoreAsync();
    Platform::Tasks::Task<> PlayBackpackAsync(const char* animation, Platform::Tasks::CancellationToken token);
    // Unlike PlayBackpackAsync, gives nothing to wait for, since a loop has no end of its own.
    void LoopBackpack(const char* animation);
    // Shows `piece`, plays its flight on `animator`, hides it again.
    Platform::Tasks::Task<> FlyPieceAsync(Platform::Engine::Ref<Platform::Engine::GameObject> piece,
                                          Platform::Engine::Ref<Platform::Anim::Animator> animator,
                                          Platform::Tasks::CancellationToken token);

    // Null until Init has run; the opening works without it.
    std::shared_ptr<IBuilderService> _builderService;
    Platform::Engine::PerInstance<Detail::LocationCompleteRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Builder
