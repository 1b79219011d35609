/*
 * Answers what may be done with a board item from its modifier, its catalogue entry or both, and
 * finishes the summing of item counts begun by the header's templates. A null item is settled
 * before any entry is looked up. Where an entry is required, RequireConfig turns a missing one
 * into an exception; the other type checks go through IsOfType, which answers false.
 */
#include "board/merge/ItemExtensions.h"

#include "board/merge/IItemGroup.h"

#include <algorithm>
#include <limits>

namespace Quillmoor::Fablegrove::Merge {

namespace {

bool IsPlain(const IItemState* item) {
    return item && item->Modifier() == ItemModifier::None;
}

bool IsOfType(const IItemConfig* itemConfig, ItemType type) {
    return itemConfig && itemConfig->Type() == type;
}

const IItemConfig& RequireConfig(const IItemConfig* itemConfig) {
    if (!itemConfig) {
        throw Platform::Core::ArgumentNullException("itemConfig");
    }
    return *itemConfig;
}

} // namespace

std::shared_ptr<const IItemConfig> ItemExtensions::RequireConfig(const IItemState& item) {
    auto config = item.GetConfig();
    if (!config) {
        throw Platform::Core::InvalidOperationException("Item has no config: " + item.Id());
    }
    return config;
}

bool ItemExtensions::IsMergeable(const IItemState* item) {
    // The modifier is tested first, so a bubble or blocker without an entry gives false, while a
    // plain or locked item without one throws.
    return item && (item->Modifier() == ItemModifier::None || item->Modifier() == ItemModifier::Locked) &&
           RequireConfig(*item)->Group() != nullptr;
}

bool ItemExtensions::IsMovable(const IItemState* item) {
    return item && item->Modifier() != ItemModifier::Locked && item->Modifier() != ItemModifier::Blocker;
}

bool ItemExtensions::IsLocked(const IItemState* item) {
    return item && (item->Modifier() == ItemModifier::Locked || item->Modifier() == ItemModifier::Bubble ||
                    item->Modifier() == ItemModifier::Blocker);
}

bool ItemExtensions::IsDisplaceable(const IItemState* item) {
    return !item || IsMovable(item);
}

bool ItemExtensions::CanBeActivatedByTime(const IItemState* item) {
    return item && item->Modifier() == ItemModifier::Bubble;
}

bool ItemExtensions::CanBeActivatedByMergeNearby(const IItemState* item) {
    return item && item->Modifier() == ItemModifier::Blocker;
}

bool ItemExtensions::CanBeMultiplied(const IItemState* item) {
    return IsPlain(item) && IsItem(RequireConfig(*item).get());
}

bool ItemExtensions::CanBeSeparated(const IItemState* item, std::optional<std::string>& prevItemId) {
    // Cleared before the checks, so a false return cannot leave the caller with an id from an
    // earlier call.
    prevItemId.reset();
    if (!IsPlain(item)) {
        return false;
    }
    const auto config = RequireConfig(*item);
    const std::int32_t grade = config->Grade();
    if (!IsItem(config.get()) || grade <= 0) {
        return false;
    }
    // The grade serves as a position in the merge sequence counted from 0: grade 2 takes the id at
    // index 1. The check above keeps the index from falling below 0.
    prevItemId = config->Group()->MergeSequence()[static_cast<std::size_t>(grade - 1)];
    return true;
}

bool ItemExtensions::CanBePurified(const IItemState* item) {
    // Narrower than IsLocked: a bubble is left out, and so is a locked or blocking item whose
    // entry is not of type Item.
    return item && (item->Modifier() == ItemModifier::Locked || item->Modifier() == ItemModifier::Blocker) &&
           IsItem(RequireConfig(*item).get());
}

bool ItemExtensions::IsUsable(const IItemState* item) {
    if (!item) {
        return false;
    }
    const auto config = item->GetConfig();
    // The entry may be null here and then gives false. IsOfType is used for the bonus level
    // because IsGameBonusLevel would throw on null.
    return IsLootbox(config.get()) || IsConsumable(config.get()) || IsOfType(config.get(), ItemType::GameBonusLevel);
}

bool ItemExtensions::IsApplicable(const IItemState* item) {
    return IsPlain(item) && IsBooster(item->GetConfig());
}

bool ItemExtensions::HasInfo(const IItemState* item) {
    if (!item) {
        return false;
    }
    const auto config = RequireConfig(*item);
    return config->Type() == ItemType::Item || config->Type() == ItemType::Booster;
}

bool ItemExtensions::IsItem(const IItemConfig* itemConfig) {
    // The qualifier reaches the file-local function; unqualified, the name would find the private
    // member, which takes an item.
    return Merge::RequireConfig(itemConfig).Type() == ItemType::Item;
}

bool ItemExtensions::IsLootbox(const IItemConfig* itemConfig) {
    return IsOfType(itemConfig, ItemType::Lootbox);
}

bool ItemExtensions::IsConsumable(const IItemConfig* itemConfig) {
    return IsOfType(itemConfig, ItemType::Consumable);
}

bool ItemExtensions::IsBooster(const IItemConfig* itemConfig) {
    return IsOfType(itemConfig, ItemType::Booster);
}

bool ItemExtensions::IsGameBonusLevel(const IItemConfig* itemConfig) {
    return Merge::RequireConfig(itemConfig).Type() == ItemType::GameBonusLevel;
}

ItemValue ItemExtensions::OneOf(const std::vector<std::shared_ptr<ItemValue>>& merged) {
    if (merged.empty()) {
        throw Platform::Core::ArgumentException("Empty source");
    }
    // The list holds one value per distinct id, so a second value means a second id: counts 2 and
    // 3 of one id arrive here as a single 5.
    if (merged.size() > 1) {
        std::string ids;
        for (const auto& value : merged) {
            if (!ids.empty()) {
                ids += ",";
            }
            ids += value->Id();
        }
        throw Platform::Core::ArgumentException("Failed to merge items with different ids: " + ids);
    }
    return *merged.front();
}

std::int32_t ItemExtensions::AddCounts(std::int32_t a, std::int32_t b) {
    // Widened before adding, since signed 32-bit overflow is undefined: 2147483647 + 1 is
    // 2147483648 here and is clamped back to 2147483647.
    const auto sum = static_cast<std::int64_t>(a) + static_cast<std::int64_t>(b);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

} // namespace Quillmoor::Fablegrove::Merge
