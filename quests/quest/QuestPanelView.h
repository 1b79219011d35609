#pragma once

#include "economy/quest/IQuest.h"
#include "economy/quest/IQuestModel.h"
#include "framework/common/bases/AView.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "presentation/dialogs/IDialogService.h"
#include "quests/quest/GoalView.h"
#include "quests/quest/IQuestHintService.h"
#include "quests/quest/IQuestService.h"
#include "quests/quest/QuestView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Quest {

namespace Detail {
struct QuestPanelViewRuntime {
    // The hint animation running now; none when none runs.
    std::shared_ptr<Platform::Tasks::CancellationTokenSource> hintCancellation;
    std::vector<Platform::Core::Subscription> subscriptions;
};
} // namespace Detail

// The quest panel of the board screen: one card per current quest, in the model's order, rebuilt at every
// new quest list. It delivers what the player drops on a card (the hints wait meanwhile), opens the chain
// of a card's first open goal when the card is tapped, and punches the card the hint service names. The
// hint service is optional: without it the panel shows no hints.
class QuestPanelView final : public Platform::Engine::ComponentT<QuestPanelView, Common::AView> {
public:
    void Init(std::shared_ptr<IQuestModel> questModel, std::shared_ptr<IQuestService> questService,
              std::shared_ptr<Dialogs::IDialogService> dialogService,
              Platform::Di::Optional<IQuestHintService> questHintService);
    using InjectMethods = Platform::Di::Extend<Common::AView::InjectMethods, &QuestPanelView::Init>;

    // Set by whoever builds the panel; the first card is the template for more.
    std::vector<Platform::Engine::Ref<QuestView>> QuestViews;

    // The cards sized to the model's quests (none before the first list), each showing its quest.
    void UpdateState();
    // The first goal view a player sees that the filter takes (every one without a filter): cards in the
    // panel's order and goals in the quest's, shown ones only; null when none is taken.
    using GoalFilter = std::function<bool(const GoalView&)>;
    GoalView* FirstGoalView(const GoalFilter& filter = {}) const;
    // The same over every active quest panel in the scenes (the board screen has one).
    static GoalView* FindFirstGoalView(const GoalFilter& filter = {});
    bool IsHintPlaying() const { return static_cast<bool>(_runtime.hintCancellation); }

    // The hint service's announcement: the card of the quest punches until the hint's token ends; a
    // newer hint stops the running one first. A negative quest index hints no quest.
    void OnQuestHinted(std::int32_t questIndex, std::int32_t goalIndex, Platform::Tasks::CancellationToken cancellationToken);
    // The item-chain dialog of the first open goal's item (of no item when every goal is met).
    void OnQuestClicked(const std::shared_ptr<const IQuest>& quest);
    // The delivery of the dropped item, with the hints stopped until it has ended however it ends.
    void OnQuestGoalDropped(QuestView& questView, std::string itemId, std::int32_t cellIndex);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Tasks::Task<> DeliverAsync(std::int32_t questId, std::string itemId, std::int32_t cellIndex);
    Platform::Tasks::Task<> HintAsync(std::int32_t questIndex, std::int32_t goalIndex,
                                      Platform::Tasks::CancellationToken cancellationToken);

    std::shared_ptr<IQuestModel> _questModel;
    std::shared_ptr<IQuestService> _questService;
    std::shared_ptr<Dialogs::IDialogService> _dialogService;
    std::shared_ptr<IQuestHintService> _questHintService;
    Platform::Engine::PerInstance<Detail::QuestPanelViewRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Quest
