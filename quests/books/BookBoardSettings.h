#pragma once

#include "board/dropmachine/DropMachineModel.h"
#include "economy/dropmachine/DropMachineService.h"
#include "economy/fieldkeeper/FieldKeeperService.h"
#include "framework/logging/Log.h"
#include "platform/di/Types.h"
#include "quests/books/IBookBoardSettings.h"

#include <memory>

namespace Quillmoor::Fablegrove::Books {

// Hands the active book's board settings to the drop machine (its price and what it drops, whose chains
// become the board's active chains) and to the field keeper (its rules), where they are bound. Settings the
// book does not carry, or that do not read, leave the machine at its defaults and the keeper without rules;
// a reading error is logged.
class BookBoardSettings final : public IDropMachineBookSettings, public IFieldKeeperBookSettings {
public:
    using Interfaces = Platform::Di::Types<IDropMachineBookSettings, IFieldKeeperBookSettings>;
    using Inject = Platform::Di::Types<Platform::Di::Optional<DropMachine::DropMachineModel>,
                                       Platform::Di::Optional<DropMachine::DropMachineService>,
                                       Platform::Di::Optional<FieldKeeper::FieldKeeperService>>;

    BookBoardSettings(std::shared_ptr<DropMachine::DropMachineModel> dropMachineModel,
                      std::shared_ptr<DropMachine::DropMachineService> dropMachineService,
                      std::shared_ptr<FieldKeeper::FieldKeeperService> fieldKeeperService);

    void SetDropMachineConfig(std::shared_ptr<const Platform::Json::JsonValue> config) override;
    void SetDropVariants(const Merge::ItemDropVariantList& dropVariants) override;
    void SetFieldKeeperConfig(std::shared_ptr<const Platform::Json::JsonValue> config) override;

private:
    Log _log;
    std::shared_ptr<DropMachine::DropMachineModel> _dropMachineModel;
    std::shared_ptr<DropMachine::DropMachineService> _dropMachineService;
    std::shared_ptr<FieldKeeper::FieldKeeperService> _fieldKeeperService;
};

} // namespace Quillmoor::Fablegrove::Books
