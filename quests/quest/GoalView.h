#pragma once

#include "board/merge/ItemView.h"
#include "economy/quest/IGoal.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Subscription.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/render/Text.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "quests/quest/HintPunch.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Quillmoor::Fablegrove::Quest {

namespace Detail {
// What a goal view shows and follows; a copy starts without it.
struct GoalViewRuntime {
    std::shared_ptr<const IGoal> goal;
    // The item whose icon is shown (or loading), so a refresh of the same goal does not load it again.
    std::string shownItemId;
    // The checkmark showed at the last update.
    bool isReached = false;
    Platform::Core::Subscription itemCountUpdated;
};
} // namespace Detail

// One goal of a quest card: the wanted item's icon with a counter of what is delivered ("1/3") while the
// board and the deliveries together still lack items, or a checkmark once they hold enough. The icon is
// drawn in the incomplete material until the goal is delivered in full.
class GoalView final : public Platform::Engine::ComponentT<GoalView, Merge::ItemView> {
public:
    static constexpr const char* CheckmarkAnimation = "animation";

    // Set by whoever builds the card; the counter and the checkmark may be absent.
    Platform::Engine::Ref<Platform::Render::Text> TextCount;
    // An object holding a skeleton that plays CheckmarkAnimation as the checkmark appears.
    Platform::Engine::Ref<Platform::Engine::GameObject> LayerCheckmark;
    // The icon's material while the goal is open; the icon's own ("") once it is delivered.
    std::string MaterialIncomplete;
    Platform::Engine::Ref<Platform::Anim::SkeletonGraphic> HintAnimation;
    Platform::Engine::Ref<Platform::Engine::GameObject> HintAnimationLayer;
    HintPunchSettings HintPunch;

    const std::shared_ptr<const IGoal>& Goal() const { return _runtime.goal; }
    bool IsReached() const { return _runtime.isReached; }

    // Shows the goal and follows the board's count of its item.
    void SetGoal(std::shared_ptr<const IGoal> goal);
    // Counter, checkmark, icon and material from the goal's progress and the board's unlocked items.
    void UpdateState();
    // Shows the hint layer until the hint's skeleton has played its current animation, with a punch of the
    // icon when asked; the layer goes and the icon's scale comes back however it ends.
    Platform::Tasks::Task<> PlayHintAnimationAsync(bool punch, Platform::Tasks::CancellationToken cancellationToken);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnItemCountUpdated(const std::string& itemId);
    Platform::Tasks::Task<> HintCoreAsync(bool punch, Platform::Tasks::CancellationToken cancellationToken);
    void SetHintShown(bool shown);

    Platform::Engine::PerInstance<Detail::GoalViewRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Quest
