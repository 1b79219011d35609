#pragma once

#include "quests/tutorial/ATutorialHandle.h"

#include <memory>

namespace Quillmoor::Fablegrove::Tutorial {

// The second step on the board: once the first merge is done, and while nothing has progressed yet, the
// hand shows how an item a quest wants goes to its card; the first goal progress completes the step.
class QuestCompleteTutorialHandle final : public ATutorialHandle {
public:
    using Interfaces = Platform::Di::Types<Platform::Di::IInitializable, Platform::Di::IDisposable>;

    TutorialType Step() const override { return TutorialType::QuestComplete; }
    void Initialize() override;

private:
    void OnStateTransitionComplete() override;
    void OnItemCountUpdated(const std::string& itemId, std::int32_t fromCount, std::int32_t toCount) override;
    void OnMerged() override;
    void OnQuestProgressed();
    // Shows the step when the merge step is done, nothing has progressed and a wanted item is on the board.
    void CheckCondition();
};

} // namespace Quillmoor::Fablegrove::Tutorial
