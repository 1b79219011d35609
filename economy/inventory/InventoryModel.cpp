/*
 * Holds the bag as an ordered map from item id to record and tells views what kind of change
 * happened. A change to the set of ids raises DataChanged, while a new count on an existing record
 * raises only ItemCountUpdated. Server lists enter through SetData and local changes through
 * AddItem and RemoveItem; all three stamp the update time that decides whether a later list is too
 * old.
 */
#include "economy/inventory/InventoryModel.h"

#include "board/merge/ItemExtensions.h"

#include <utility>

namespace Quillmoor::Fablegrove::Inventory {

using Merge::ItemExtensions;
using Platform::Core::DateTime;

InventoryModel::InventoryModel(std::shared_ptr<CustomTime::API::IGameClock> clock) : _clock(std::move(clock)) {}

std::vector<IInventoryModel::ItemPtr> InventoryModel::Items() const {
    std::vector<ItemPtr> items;
    if (!_items) {
        return items;
    }
    items.reserve(_items->size());
    for (const auto& [id, item] : *_items) {
        items.push_back(item);
    }
    return items;
}

void InventoryModel::SetData(const ItemList& items, DateTime updateTime) {
    const bool timed = updateTime != DateTime();
    // A list with exactly the time of the last change is still taken.
    if (timed && updateTime < _updateTime) {
        return;
    }
    // Once true, the flag is not cleared here, even by an empty list. The sum is 64 bits wide, so
    // many 32-bit counts cannot overflow it.
    if (!_wasBoosterSeen) {
        std::int64_t total = 0;
        for (const auto& item : items) {
            if (item) {
                total += item->Count();
            }
        }
        _wasBoosterSeen = total > 0;
    }
    _items.emplace();
    for (const auto& item : items) {
        if (!item) {
            continue;
        }
        auto [entry, added] = _items->try_emplace(item->Id(), item);
        // For example, one id listed with 2 and then 3 becomes a new record of 5, and both
        // incoming records keep their counts.
        if (!added) {
            // The caller's records stay as they were: a repeated id sums into a record of the model's own.
            entry->second = std::make_shared<Merge::ItemValue>(
                item->Id(), ItemExtensions::AddCounts(entry->second->Count(), item->Count()));
        }
    }
    _updateTime = timed ? updateTime : _clock->Now();
    DataChanged.Raise();
}

void InventoryModel::AddItem(const std::string& itemId, std::int32_t count) {
    if (!_items) {
        _items.emplace();
    }
    _updateTime = _clock->Now();
    if (auto found = _items->find(itemId); found != _items->end()) {
        // A pointer of its own keeps the record alive if a handler changes the bag during the
        // event.
        const auto item = found->second;
        item->SetCount(ItemExtensions::AddCounts(item->Count(), count));
        ItemCountUpdated.Raise(item);
        return;
    }
    _items->insert_or_assign(itemId, std::make_shared<Merge::ItemValue>(itemId, count));
    DataChanged.Raise();
}

bool InventoryModel::RemoveItem(const std::string& itemId) {
    if (!_items) {
        return false;
    }
    auto found = _items->find(itemId);
    if (found == _items->end() || found->second->Count() <= 0) {
        return false;
    }
    const auto item = found->second;
    _updateTime = _clock->Now();
    // A count of 2 drops to 1 and keeps its entry; a count of 1 removes the entry, so no record is
    // left at zero.
    if (item->Count() > 1) {
        item->SetCount(item->Count() - 1);
        ItemCountUpdated.Raise(item);
    } else {
        _items->erase(itemId);
        DataChanged.Raise();
    }
    return true;
}

} // namespace Quillmoor::Fablegrove::Inventory
