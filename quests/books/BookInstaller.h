#pragma once

#include "framework/common/bases/AProjectContextMonoInstaller.h"
#include "platform/engine/Component.h"

namespace Quillmoor::Fablegrove::Books {

// Production contexts only: outside them the books are not bound at all. The service stands on the board's
// IMergeService and the quests' QuestService; the drop machine and the field keeper take the book's
// settings through BookBoardSettings (IDropMachineBookSettings, IFieldKeeperBookSettings). The bookshelf
// dialog is registered under "BookshelfDialog".
class BookInstaller final : public Platform::Engine::ComponentT<BookInstaller, Common::AProjectContextMonoInstaller> {
protected:
    void InstallProductionBindings() override;
};

} // namespace Quillmoor::Fablegrove::Books
