/*
 * Three thin adapters pass board actions, bag placements and drop machine drops on to one
 * ScenarioService, so all of them share its buffer, operation ids and seed. They keep no state of
 * their own, and an exception from the service reaches the caller.
 */
#pragma once

#include "board/dropmachine/IDropMachineNetworkService.h"
#include "board/scenario/IMergeScenarioService.h"
#include "economy/inventory/IInventoryScenarioService.h"
#include "economy/scenario/ScenarioService.h"
#include "platform/di/Types.h"

#include <memory>
#include <utility>

namespace Quillmoor::Fablegrove::Scenario {

// The operation log under the three interfaces that record drops: each Drop(cell) names its own source.

// The board actions' recording; its Drop is the debug panel's.
class MergeScenarioAdapter final : public IMergeScenarioService {
public:
    using Interfaces = Platform::Di::Types<IMergeScenarioService>;
    using Inject = Platform::Di::Types<ScenarioService>;

    explicit MergeScenarioAdapter(std::shared_ptr<ScenarioService> scenario) : _scenario(std::move(scenario)) {}

    // Call it once the board holds the result: the service reads cell `to`, the extra drops and
    // the activated cells from the live board and throws if one is empty.
    void Merge(std::int32_t from, std::int32_t to, const std::optional<CellList>& extraDrop,
               const CellList& activated) override {
        _scenario->Merge(from, to, extraDrop, activated);
    }
    void Apply(std::int32_t from, std::int32_t to, const std::optional<CellList>& affected) override {
        _scenario->Apply(from, to, affected);
    }
    void Move(std::int32_t from, std::int32_t to) override { _scenario->Move(from, to); }
    // The item comes from the caller, so the cell may already be empty. Use works the same way.
    void Sell(std::int32_t from, const Merge::IItemState& soldItem) override { _scenario->Sell(from, soldItem); }
    void Unlock(std::int32_t from) override { _scenario->Unlock(from); }
    void Use(std::int32_t from, const Merge::IItemState& usedItem) override { _scenario->Use(from, usedItem); }
    // Without extraDrop the operation carries the cell number alone and the board is not read.
    void Activate(std::int32_t from, const std::optional<CellList>& extraDrop) override {
        _scenario->Activate(from, extraDrop);
    }
    // Travels as source 2. The new item must already be on the cell.
    void Drop(std::int32_t cellIndex) override { _scenario->Drop(cellIndex, DropSource::Cheat); }

private:
    std::shared_ptr<ScenarioService> _scenario;
};

// An item from the bag placed on the board.
class InventoryScenarioAdapter final : public Inventory::IInventoryScenarioService {
public:
    using Interfaces = Platform::Di::Types<Inventory::IInventoryScenarioService>;
    using Inject = Platform::Di::Types<ScenarioService>;

    explicit InventoryScenarioAdapter(std::shared_ptr<ScenarioService> scenario) : _scenario(std::move(scenario)) {}

    // Travels as source 1.
    void Drop(int cellIndex) override { _scenario->Drop(cellIndex, DropSource::Inventory); }

private:
    std::shared_ptr<ScenarioService> _scenario;
};

// An item from the drop machine.
class DropMachineScenarioAdapter final : public DropMachine::IDropMachineNetworkService {
public:
    using Interfaces = Platform::Di::Types<DropMachine::IDropMachineNetworkService>;
    using Inject = Platform::Di::Types<ScenarioService>;

    explicit DropMachineScenarioAdapter(std::shared_ptr<ScenarioService> scenario) : _scenario(std::move(scenario)) {}

    // Source 0 is the default, so the written payload has no source field.
    void Drop(std::int32_t cellIndex) override { _scenario->Drop(cellIndex, DropSource::DropMachine); }

private:
    std::shared_ptr<ScenarioService> _scenario;
};

} // namespace Quillmoor::Fablegrove::Scenario
