#pragma once

#include "board/merge/MergeModel.h"
#include "economy/inventory/InventoryModel.h"
#include "economy/inventory/InventoryService.h"
#include "framework/debugtools/AServiceMonoDebugger.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"

#include <memory>
#include <string>

namespace Quillmoor::Fablegrove::Inventory {

// Resets the bag and adds one of any booster of the board's catalogue.
class InventoryServiceDebugger final
    : public Platform::Engine::ComponentT<InventoryServiceDebugger,
                                          DebugTools::AServiceMonoDebugger<InventoryService, InventoryModel>> {
    using ServiceDebugger = DebugTools::AServiceMonoDebugger<InventoryService, void>;
    using ModelDebugger = DebugTools::AServiceMonoDebugger<InventoryService, InventoryModel>;

public:
    // Without a board there is no catalogue, and only the reset is offered.
    void Init(Platform::Di::Optional<Merge::MergeModel> mergeModel) { _mergeModel = mergeModel.value; }
    using InjectMethods = Platform::Di::Extend<ModelDebugger::InjectMethods, &InventoryServiceDebugger::Init>;

    std::string OptionCategory() const override { return "Inventory"; }

    void ResetState();
    void AddItem(const std::string& itemId);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Ids that already have an action are refused by the base, so only new boosters are added.
    void AddBoosterOptions();

    std::shared_ptr<Merge::MergeModel> _mergeModel;
    Platform::Engine::PerInstance<Platform::Core::Subscription> _itemConfigsUpdated;
};

} // namespace Quillmoor::Fablegrove::Inventory
