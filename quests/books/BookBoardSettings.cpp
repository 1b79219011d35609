/*
 * Reads the active book's JSON settings into typed records and passes them to the drop machine and
 * the field keeper. The two JSON setters share Read, which answers an empty optional when there is
 * no usable record. Each setter first checks that its receiver was injected; without one nothing
 * is read, so no reading error is logged either.
 */
#include "quests/books/BookBoardSettings.h"

#include "framework/logging/LogManager.h"
#include "platform/json/JsonBinding.h"

#include <exception>
#include <optional>

namespace Quillmoor::Fablegrove::Books {

namespace {
// The settings as their record; none when the book carries none or they do not read (logged).
template <class T>
std::optional<T> Read(const std::shared_ptr<const Platform::Json::JsonValue>& json, const char* what, const Log& log) {
    // A missing pointer and a JSON null both count as no settings and log nothing; only a failed
    // reading does.
    if (!json || json->is_null()) {
        return std::nullopt;
    }
    try {
        // Filled as a local, so a record that fails halfway is dropped and never reaches the
        // caller.
        T value{};
        Platform::Json::FromJson(*json, value);
        return value;
    } catch (const std::exception& failure) {
        log.Error(std::string("The active book's ") + what + " do not read: " + failure.what());
        return std::nullopt;
    }
}
} // namespace

BookBoardSettings::BookBoardSettings(std::shared_ptr<DropMachine::DropMachineModel> dropMachineModel,
                                     std::shared_ptr<DropMachine::DropMachineService> dropMachineService,
                                     std::shared_ptr<FieldKeeper::FieldKeeperService> fieldKeeperService)
    : _log(LogManager::GetLogger(LogChannels::Book)), _dropMachineModel(std::move(dropMachineModel)),
      _dropMachineService(std::move(dropMachineService)), _fieldKeeperService(std::move(fieldKeeperService)) {}

void BookBoardSettings::SetDropMachineConfig(std::shared_ptr<const Platform::Json::JsonValue> config) {
    if (!_dropMachineModel) {
        return;
    }
    // An empty result is passed on too, so the model also hears of a book that has no settings.
    _dropMachineModel->SetDropMachineConfig(Read<DropMachine::DropMachineConfig>(config, "drop machine settings", _log));
}

void BookBoardSettings::SetDropVariants(const Merge::ItemDropVariantList& dropVariants) {
    if (_dropMachineService) {
        _dropMachineService->SetDropVariants(dropVariants);
    }
}

void BookBoardSettings::SetFieldKeeperConfig(std::shared_ptr<const Platform::Json::JsonValue> config) {
    if (!_fieldKeeperService) {
        return;
    }
    auto rules = Read<FieldKeeper::FieldKeeperConfig>(config, "field keeper rules", _log);
    // The keeper takes a pointer: rules that were read move into a shared record, and none becomes
    // null, which is still handed over.
    _fieldKeeperService->SetFieldKeeperConfig(rules ? std::make_shared<FieldKeeper::FieldKeeperConfig>(std::move(*rules))
                                                    : nullptr);
}

} // namespace Quillmoor::Fablegrove::Books
