#pragma once

#include "board/merge/ItemValue.h"
#include "economy/inventory/IInventoryModel.h"
#include "framework/customtime/API/IGameClock.h"
#include "platform/core/DateTime.h"
#include "platform/core/OrderedMap.h"
#include "platform/di/Types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Inventory {

// Written by the inventory service, the rewards and the board's operation log. Every change stamps the
// injected game clock's Now(), so a server reply built before a local change cannot undo it.
class InventoryModel final : public IInventoryModel {
public:
    using Interfaces = Platform::Di::Types<IInventoryModel>;
    using Inject = Platform::Di::Types<CustomTime::API::IGameClock>;
    using ItemList = std::vector<std::shared_ptr<Merge::ItemValue>>;

    explicit InventoryModel(std::shared_ptr<CustomTime::API::IGameClock> clock);

    bool WasBoosterSeen() const override { return _wasBoosterSeen; }
    void SetWasBoosterSeen(bool value) { _wasBoosterSeen = value; }
    std::vector<ItemPtr> Items() const override;

    // Replaces the bag with these very objects. A list older than the last change is ignored; the default
    // time means "now" and is always taken. An id listed twice gets one entry with the counts summed.
    void SetData(const ItemList& items, Platform::Core::DateTime updateTime = {});
    void AddItem(const std::string& itemId, std::int32_t count);
    // Takes one item out; false when the id is missing or its count is not positive.
    bool RemoveItem(const std::string& itemId);

    Platform::Core::DateTime UpdateTime() const { return _updateTime; }

private:
    // None until the first SetData.
    std::optional<Platform::Core::OrderedMap<std::string, std::shared_ptr<Merge::ItemValue>>> _items;
    Platform::Core::DateTime _updateTime;
    bool _wasBoosterSeen = false;
    std::shared_ptr<CustomTime::API::IGameClock> _clock;
};

} // namespace Quillmoor::Fablegrove::Inventory
