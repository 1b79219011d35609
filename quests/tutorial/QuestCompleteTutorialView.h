#pragma once

#include "board/merge/IMergeModel.h"
#include "economy/quest/IQuestModel.h"
#include "platform/core/Subscription.h"
#include "platform/engine/PerInstance.h"
#include "quests/tutorial/ADragAndDropTutorialView.h"
#include "quests/tutorial/GoalViewLookup.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Tutorial {

// The quest step's hand: from the first unlocked item on the board that a quest wants, to the card of the
// first open goal for it. It follows the item as the player moves it, looks again when the item goes or the
// quests change, and takes the step off the display when nothing fits.
class QuestCompleteTutorialView final
    : public Platform::Engine::ComponentT<QuestCompleteTutorialView, ADragAndDropTutorialView> {
public:
    // Where goal cards are looked for; the quest panel's by default.
    GoalViewLookup FindGoalView = &FindOpenGoalView;

    void Init(std::shared_ptr<Merge::IMergeModel> mergeModel, std::shared_ptr<Quest::IQuestModel> questModel) {
        _mergeModel = std::move(mergeModel);
        _questModel = std::move(questModel);
    }
    using InjectMethods = Platform::Di::Extend<ADragAndDropTutorialView::InjectMethods, &QuestCompleteTutorialView::Init>;

    TutorialType Step() const override { return TutorialType::QuestComplete; }

    // The hand from the cell; -1: search the board for one.
    void UpdateState(std::int32_t cellIndex);
    // An id with a plain item on the board that a quest wants.
    bool IsCandidate(const std::string& itemId) const;

    const std::string& ItemId() const noexcept { return _itemId; }
    std::int32_t CellIndex() const noexcept { return _cellIndex; }

protected:
    void Start() override;
    void OnDestroy() override;
    void Search() override { UpdateState(-1); }

private:
    std::string _itemId;
    std::int32_t _cellIndex = -1;
    std::shared_ptr<Merge::IMergeModel> _mergeModel;
    std::shared_ptr<Quest::IQuestModel> _questModel;
    Platform::Engine::PerInstance<std::vector<Platform::Core::Subscription>> _subscriptions;
};

} // namespace Quillmoor::Fablegrove::Tutorial
