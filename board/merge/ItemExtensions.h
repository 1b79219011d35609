#pragma once

#include "board/merge/IItemConfig.h"
#include "board/merge/ItemValue.h"
#include "platform/core/Exceptions.h"
#include "platform/core/OrderedMap.h"

#include <cstdint>
#include <memory>
#include <ranges>
#include <string>
#include <type_traits>
#include <vector>

namespace Quillmoor::Fablegrove::Merge {

class ItemExtensions {
public:
    // One value per id, in the order in which each id first occurs, with the counts summed. Takes values or
    // pointers to them; null pointers are skipped.
    template <std::ranges::input_range R>
    static std::vector<std::shared_ptr<ItemValue>> MergeDistinct(const R& itemValues);

    // An absent sequence is an argument error naming "source".
    template <std::ranges::input_range R>
    static std::vector<std::shared_ptr<ItemValue>> MergeDistinct(const R* itemValues) {
        if (!itemValues) {
            throw Platform::Core::ArgumentNullException("source");
        }
        return MergeDistinct(*itemValues);
    }

    static bool IsBooster(const IItemConfig* itemConfig) {
        return itemConfig && itemConfig->Type() == ItemType::Booster;
    }
    static bool IsBooster(const std::shared_ptr<const IItemConfig>& itemConfig) { return IsBooster(itemConfig.get()); }

    // a + b held at the 32-bit limits, so a huge server count cannot wrap into a negative one.
    static std::int32_t AddCounts(std::int32_t a, std::int32_t b);

private:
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
