/*
 * Asks the quest panel for the first goal view whose goal is set, still open and has the given id,
 * and returns that view's transform or null.
 */
#include "quests/tutorial/GoalViewLookup.h"

#include "quests/quest/GoalView.h"
#include "quests/quest/QuestPanelView.h"

namespace Quillmoor::Fablegrove::Tutorial {

Platform::Engine::Transform* FindOpenGoalView(const std::string& itemId) {
    auto* view = Quest::QuestPanelView::FindFirstGoalView([&itemId](const Quest::GoalView& goal) {
        const auto& shown = goal.Goal();
        return shown && !shown->IsCompleted() && shown->Id() == itemId;
    });
    return view ? &view->GetTransform() : nullptr;
}

} // namespace Quillmoor::Fablegrove::Tutorial
