#pragma once

#include "economy/hud/CurrencyValueView.h"
#include "economy/quest/IQuest.h"
#include "economy/quest/IQuestModel.h"
#include "framework/audio/IAudioService.h"
#include "framework/common/bases/AView.h"
#include "framework/screenlocation/IScreenLocationService.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Math.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventHandlers.h"
#include "quests/quest/GoalView.h"
#include "quests/quest/HintPunch.h"
#include "quests/quest/IQuestService.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Quest {

class QuestView;

namespace Detail {
// What a card shows and follows; a copy starts without it.
struct QuestViewRuntime {
    std::function<void(std::shared_ptr<const IQuest>)> questClicked;
    std::function<void(QuestView&, std::string, std::int32_t)> questGoalDropped;
    std::shared_ptr<const IQuest> quest;
    Platform::Engine::Vector3 initialScale = Platform::Engine::Vector3::One();
    std::vector<Platform::Core::Subscription> subscriptions;
};
} // namespace Detail

// One quest card on the quest panel: the goals (a goal view each), the currency reward, a button that opens
// the chain of the first open goal's item, and the drop target of board items. It plays the quest's
// progress sound, its completion ("complete", then "disappear", or the book-progress flight to the book
// panel when the quest moves the book on), the reward's flight to the dust panel and the hint's punch.
class QuestView final : public Platform::Engine::ComponentT<QuestView, Common::AView>,
                        public Platform::Ui::IDropHandler {
public:
    static constexpr const char* CompleteTrigger = "complete";
    static constexpr const char* DisappearTrigger = "disappear";
    static constexpr const char* LightAnimation = "animation";
    static constexpr const char* RewardAnimation = "blue_active";
    // The triggers of the reward copy's own animator, when it has one.
    static constexpr const char* RewardScaleTrigger = "scale";
    static constexpr const char* RewardFoldTrigger = "fold";
    static constexpr float ParentProgressFlightDuration = 0.233f;
    static constexpr float RewardFlightDuration = 0.6f;
    // The scale of the only goal view of a one-goal quest.
    static constexpr float SingleGoalScale = 1.3f;

    // The camera is none on a screen-space overlay.
    void Init(std::shared_ptr<IQuestModel> questModel, std::shared_ptr<IQuestService> questService,
              std::shared_ptr<ScreenLocation::IScreenLocationService> screenLocationService,
              Platform::Di::Optional<Platform::Engine::Camera> camera);
    using InjectMethods = Platform::Di::Extend<Common::AView::InjectMethods, &QuestView::Init>;

    // Set by whoever builds the card; any of them may be absent. The first goal view is the template for
    // more; the reward path is the waypoints of the reward's flight.
    Platform::Engine::Ref<Platform::Ui::Button> Button;
    // "complete"; the other plays "disappear".
    Platform::Engine::Ref<Platform::Anim::Animator> Animator;
    Platform::Engine::Ref<Platform::Anim::Animator> AnimatorDisappear;
    std::vector<Platform::Engine::Ref<GoalView>> GoalViews;
    Platform::Engine::Ref<Hud::CurrencyValueView> RewardView;
    std::vector<Platform::Engine::Ref<Platform::Engine::Transform>> RewardPath;
    Platform::Engine::Ref<Platform::Anim::SkeletonGraphic> AnimationLight;
    Platform::Engine::Ref<Platform::Anim::SkeletonGraphic> AnimationSphere;
    Platform::Engine::Ref<Platform::Anim::SkeletonGraphic> AnimationReward;
    Audio::AudioClipPtr SfxProgress;
    Audio::AudioClipPtr SfxComplete;
    Audio::AudioClipPtr SfxReward;
    HintPunchSettings HintPunch;

    // The panel's handlers; each replaces the one set before.
    void SetQuestClicked(std::function<void(std::shared_ptr<const IQuest>)> handler) {
        _runtime.questClicked = std::move(handler);
    }
    void SetQuestGoalDropped(std::function<void(QuestView&, std::string, std::int32_t)> handler) {
        _runtime.questGoalDropped = std::move(handler);
    }

    const std::shared_ptr<const IQuest>& Quest() const { return _runtime.quest; }
    void SetData(std::shared_ptr<const IQuest> quest);
    // The goal views sized to the goals, the reward, the button (off for a completed quest) and the
    // animator back in its default state.
    void UpdateState();
    void UpdateButtonInteractable(bool interactable);
    // The card's punch; the card is back at its own scale when it ends or is cancelled. The goal index is
    // the hint's and plays no part here.
    Platform::Tasks::Task<> PlayHintAnimationAsync(std::int32_t goalIndex,
                                                   Platform::Tasks::CancellationToken cancellationToken);
    // The light, then the sphere flying to the book panel (when the book panel shows).
    Platform::Tasks::Task<> PlayParentProgressAnimationAsync(Platform::Tasks::CancellationToken cancellationToken);

    void OnButtonClick();
    // A board item dropped on the card: a wanted one ends its drag and is reported for delivery, any other
    // only gets its selection mark back and flies home by itself.
    void OnDrop(Platform::Ui::PointerEventData& eventData) override;

    // The quest model's and the quest service's events; only the card showing the quest acts. The two
    // animations never fail: a cancellation ends them quietly, any other failure is logged.
    void OnQuestProgressed(const std::shared_ptr<const IQuest>& quest);
    Platform::Tasks::Task<> OnQuestCompletedAsync(std::shared_ptr<const IQuest> quest,
                                                  Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> OnQuestRewardedAsync(std::shared_ptr<const IQuest> quest,
                                                 Platform::Tasks::CancellationToken cancellationToken);

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void PlayOnce(const Audio::AudioClipPtr& clip) const;
    // The world point of a screen anchor; none while no one has set it.
    bool TryGetAnchor(const std::string& location, Platform::Engine::Vector3& world) const;

    Platform::Tasks::Task<> CompleteCoreAsync(Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> ParentProgressCoreAsync(Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> RewardCoreAsync(Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> FlyRewardAsync(Platform::Tasks::CancellationToken cancellationToken);

    std::shared_ptr<IQuestModel> _questModel;
    std::shared_ptr<IQuestService> _questService;
    std::shared_ptr<ScreenLocation::IScreenLocationService> _screenLocationService;
    Platform::Engine::Ref<Platform::Engine::Camera> _camera;
    Platform::Engine::PerInstance<Detail::QuestViewRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Quest
