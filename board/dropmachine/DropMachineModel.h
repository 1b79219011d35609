#pragma once

#include "board/dropmachine/DropMachineConfig.h"
#include "board/dropmachine/IDropMachineModel.h"
#include "board/merge/ItemDropVariant.h"
#include "framework/common/bases/AService.h"
#include "platform/di/Types.h"

#include <memory>
#include <optional>

namespace Quillmoor::Fablegrove::DropMachine {

// The settings and drop variants of the last applied active book; the book service writes them.
class DropMachineModel final : public Common::AService, public IDropMachineModel {
public:
    using Interfaces = Platform::Di::Types<IDropMachineModel, Platform::Di::IInitializable, Platform::Di::IDisposable>;

    // 0 until a book set a configuration.
    std::int64_t EnergyPrice() const override { return _dropMachineConfig ? _dropMachineConfig->EnergyPrice : 0; }
    // None until a book set them.
    const std::optional<Merge::ItemDropVariantList>& DropVariants() const { return _dropVariants; }
    const std::optional<DropMachineConfig>& Config() const { return _dropMachineConfig; }

    void SetDropMachineConfig(std::optional<DropMachineConfig> config) { _dropMachineConfig = std::move(config); }
    void SetDropVariants(std::optional<Merge::ItemDropVariantList> variants) { _dropVariants = std::move(variants); }

private:
    std::optional<DropMachineConfig> _dropMachineConfig;
    std::optional<Merge::ItemDropVariantList> _dropVariants;
};

} // namespace Quillmoor::Fablegrove::DropMachine
