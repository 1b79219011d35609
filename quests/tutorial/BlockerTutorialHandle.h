#pragma once

#include "presentation/dialogs/IDialogService.h"
#include "quests/tutorial/ATutorialHandle.h"

#include <memory>

namespace Quillmoor::Fablegrove::Tutorial {

// The blocker step: on the board screen, once the merge and the drop machine steps are done and a blocker
// stands next to an item that can be merged away beside it, the blocker's info dialog opens, once.
class BlockerTutorialHandle final : public ATutorialHandle {
public:
    using Interfaces = Platform::Di::Types<Platform::Di::IInitializable, Platform::Di::IDisposable>;

    void Init(std::shared_ptr<Dialogs::IDialogService> dialogService) { _dialogService = std::move(dialogService); }
    using InjectMethods = Platform::Di::Extend<ATutorialHandle::InjectMethods, &BlockerTutorialHandle::Init>;

    TutorialType Step() const override { return TutorialType::Blocker; }
    void Initialize() override;
    // Opens the dialog and completes the step at once: there is no view to hide.
    bool TryShowStep() override;

private:
    // Some blocker has a neighbour that is mergeable, movable and has another unlocked copy on the board.
    bool HasBlockerToExplain() const;
    // The item on the cell is mergeable and has another unlocked copy on the board.
    bool HasMergeableTwin(std::int32_t cell) const;
    void OnMoved(std::int32_t fromCell, std::int32_t toCell, std::int32_t displacedTo);

    std::shared_ptr<Dialogs::IDialogService> _dialogService;
};

} // namespace Quillmoor::Fablegrove::Tutorial
