#pragma once

#include "board/merge/IItemConfig.h"
#include "board/merge/IItemState.h"
#include "board/merge/ItemValue.h"
#include "platform/core/Exceptions.h"
#include "platform/core/OrderedMap.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <type_traits>
#include <vector>

namespace Quillmoor::Fablegrove::Merge {

// What may be done with a board item, and sums of item values. A null item is an empty cell. The
// predicates that read the catalogue entry need one once the item passed the checks before it: an item
// without an entry is an invalid-operation error there.
class ItemExtensions {
public:
    // Merges with its twin: plain or locked, and on a chain.
    static bool IsMergeable(const IItemState* item);
    // Can be dragged: neither locked nor a blocker (a bubble moves).
    static bool IsMovable(const IItemState* item);
    // Locked, in a bubble or a blocker: not counted as the player's own.
    static bool IsLocked(const IItemState* item);
    // Can make way for another item: an empty cell or a movable item.
    static bool IsDisplaceable(const IItemState* item);
    // A bubble, which opens when its time has run out.
    static bool CanBeActivatedByTime(const IItemState* item);
    // A blocker, which loses a level for every merge next to it.
    static bool CanBeActivatedByMergeNearby(const IItemState* item);
    static bool CanBeMultiplied(const IItemState* item);
    // A plain item above the first tier of its chain; `prevItemId` is then the id one tier below, else none.
    static bool CanBeSeparated(const IItemState* item, std::optional<std::string>& prevItemId);
    static bool CanBePurified(const IItemState* item);
    // A plain or modified lootbox, consumable or bonus-level item.
    static bool IsUsable(const IItemState* item);
    // A plain booster, which acts on the item it is dropped on.
    static bool IsApplicable(const IItemState* item);
    // Has an info card: an item or a booster.
    static bool HasInfo(const IItemState* item);

    // IsItem and IsGameBonusLevel need an entry (a null one is an argument error); the others answer
    // false for none.
    static bool IsItem(const IItemConfig* itemConfig);
    static bool IsLootbox(const IItemConfig* itemConfig);
    static bool IsConsumable(const IItemConfig* itemConfig);
    static bool IsBooster(const IItemConfig* itemConfig);
    static bool IsBooster(const std::shared_ptr<const IItemConfig>& itemConfig) { return IsBooster(itemConfig.get()); }
    static bool IsGameBonusLevel(const IItemConfig* itemConfig);

    // One value per id, in the order in which each id first occurs, with the counts summed. Takes values or
    // pointers to them; null pointers are skipped.
    template <std::ranges::input_range R>
    static std::vector<std::shared_ptr<ItemValue>> MergeDistinct(const R& itemValues);

    // An absent sequence is an argument error naming "source".
    template <std::ranges::input_range R>
    static std::vector<std::shared_ptr<ItemValue>> MergeDistinct(const R* itemValues) {
        return MergeDistinct(Required(itemValues));
    }

    // One new value holding the sum of the counts of values of one id. An absent sequence is an argument
    // error naming "source", one without values the argument error "Empty source", values of several ids
    // the argument error "Failed to merge items with different ids: " with the ids joined by ",".
    template <std::ranges::input_range R>
    static ItemValue Merge(const R& itemValues) {
        return OneOf(MergeDistinct(itemValues));
    }
    template <std::ranges::input_range R>
    static ItemValue Merge(const R* itemValues) {
        return Merge(Required(itemValues));
    }

    // a + b held at the 32-bit limits, so a huge server count cannot wrap into a negative one.
    static std::int32_t AddCounts(std::int32_t a, std::int32_t b);

private:
    template <class R>
    static const R& Required(const R* itemValues) {
        if (!itemValues) {
            throw Platform::Core::ArgumentNullException("source");
        }
        return *itemValues;
    }

    static ItemValue OneOf(const std::vector<std::shared_ptr<ItemValue>>& merged);

    // The item's entry; an invalid-operation error naming the item when it has none.
    static std::shared_ptr<const IItemConfig> RequireConfig(const IItemState& item);

    template <class E>
    static const IItemValue* AsItem(const E& element) {
        if constexpr (std::is_base_of_v<IItemValue, E>) {
            return &element;
        } else {
            return element ? &*element : nullptr;
        }
    }
};

template <std::ranges::input_range R>
std::vector<std::shared_ptr<ItemValue>> ItemExtensions::MergeDistinct(const R& itemValues) {
    Platform::Core::OrderedMap<std::string, std::shared_ptr<ItemValue>> merged;
    for (const auto& element : itemValues) {
        const IItemValue* item = AsItem(element);
        if (!item) {
            continue;
        }
        auto [entry, added] = merged.try_emplace(item->Id());
        if (added) {
            entry->second = std::make_shared<ItemValue>(item->Id(), item->Count());
        } else {
            entry->second->SetCount(AddCounts(entry->second->Count(), item->Count()));
        }
    }
    std::vector<std::shared_ptr<ItemValue>> result;
    result.reserve(merged.size());
    for (auto& [id, value] : merged) {
        result.push_back(std::move(value));
    }
    return result;
}

} // namespace Quillmoor::Fablegrove::Merge
