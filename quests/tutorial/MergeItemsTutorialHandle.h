#pragma once

#include "quests/tutorial/ATutorialHandle.h"

namespace Quillmoor::Fablegrove::Tutorial {

// The first step on the board: while a new player has two equal items to merge on the board screen, the
// hand shows how; any merge completes the step.
class MergeItemsTutorialHandle final : public ATutorialHandle {
public:
    using Interfaces = Platform::Di::Types<Platform::Di::IInitializable, Platform::Di::IDisposable>;

    TutorialType Step() const override { return TutorialType::MergeItems; }
    void Initialize() override;

private:
    void OnStateTransitionComplete() override;
    void OnItemCountUpdated(const std::string& itemId, std::int32_t fromCount, std::int32_t toCount) override;
    void OnMerged() override;
    // Some id on the board has an unlocked item and more than one mergeable copy.
    bool HasPairToMerge() const;
};

} // namespace Quillmoor::Fablegrove::Tutorial
