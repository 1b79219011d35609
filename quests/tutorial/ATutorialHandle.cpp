/*
 * Keeps the injected models and services for the derived rules and routes three board and screen
 * events to their virtual handlers. Init has to come before any listening, since the events are
 * reached through the stored pointers. The subscriptions go through Listen, which holds them until
 * Dispose.
 */
#include "quests/tutorial/ATutorialHandle.h"

#include "quests/tutorial/TutorialBoard.h"

namespace Quillmoor::Fablegrove::Tutorial {

void ATutorialHandle::Init(std::shared_ptr<Books::BookModel> bookModel, std::shared_ptr<Merge::MergeModel> mergeModel,
                           std::shared_ptr<Orchestration::IOrchestrationModel> orchestrationModel,
                           std::shared_ptr<Quest::QuestModel> questModel,
                           std::shared_ptr<Quest::QuestService> questService,
                           std::shared_ptr<Tutorial::TutorialService> tutorialService) {
    _bookModel = std::move(bookModel);
    _mergeModel = std::move(mergeModel);
    _orchestrationModel = std::move(orchestrationModel);
    _questModel = std::move(questModel);
    _questService = std::move(questService);
    _tutorialService = std::move(tutorialService);
}

// Each call adds three more subscriptions, so calling it twice before Dispose would run every
// handler twice per event. The lambdas capture this, so the handle must outlive its subscriptions.
void ATutorialHandle::ListenToCountsMergesAndScreens() {
    Listen(_mergeModel->ItemCountUpdated, [this](const std::string& itemId, std::int32_t fromCount,
                                                 std::int32_t toCount) { OnItemCountUpdated(itemId, fromCount, toCount); });
    // The merge's cells are dropped here; a rule that needs them has to subscribe to Merged
    // itself.
    Listen(_mergeModel->Merged, [this](std::int32_t, std::int32_t, const Merge::IMergeModel::CellList&,
                                       const std::optional<Merge::IMergeModel::CellList>&) { OnMerged(); });
    Listen(_orchestrationModel->StateTransitionComplete, [this] { OnStateTransitionComplete(); });
}

bool ATutorialHandle::IsOnBoardScreen() const {
    return _orchestrationModel->ActiveState() == Orchestration::State::Merge;
}

std::int32_t ATutorialHandle::MergeableCopies(const std::string& itemId) const {
    return TutorialBoard::MergeableCopies(*_mergeModel, itemId);
}

} // namespace Quillmoor::Fablegrove::Tutorial
