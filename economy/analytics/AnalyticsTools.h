#pragma once

#include "board/merge/IItemState.h"
#include "board/merge/IItemValue.h"
#include "economy/purchase/Product.h"
#include "economy/quest/IQuest.h"
#include "economy/reward/IRewardData.h"
#include "economy/reward/RewardData.h"
#include "framework/analytics/AnalyticsTools.h"
#include "platform/json/Json.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmoor::Fablegrove::Analytics {

// The plain records a quest list is written as: {"id", "goals": [{"progress", "id", "count"}], "reward"}.
struct QuestGoalObject {
    std::int32_t Progress = 0;
    std::string Id;
    std::int32_t Count = 0;

    FG_JSON_FIELDS(QuestGoalObject, FG_FIELD(Progress), FG_FIELD(Id), FG_FIELD(Count))
};

struct QuestObject {
    std::int32_t Id = 0;
    std::vector<QuestGoalObject> Goals;
    std::shared_ptr<Reward::RewardData> Reward;

    FG_JSON_FIELDS(QuestObject, FG_FIELD(Id), FG_FIELD(Goals), FG_FIELD(Reward))
};

} // namespace Quillmoor::Fablegrove::Analytics

// The builders of the economy's records, beside those of framework/analytics/AnalyticsTools.h.
namespace Quillmoor::Fablegrove::Analytics::AnalyticsTools {

namespace Detail {
// Lists hold records by reference, by pointer or by shared pointer; null entries are skipped.
template <class T>
const auto* Address(const T& element) {
    if constexpr (requires { element.get(); }) {
        return element.get();
    } else if constexpr (std::is_pointer_v<T>) {
        return element;
    } else {
        return &element;
    }
}
} // namespace Detail

namespace Detail {
template <class R, class T>
concept RangeOf =
    std::ranges::input_range<R> &&
    std::convertible_to<decltype(Address(std::declval<std::ranges::range_reference_t<const R>>())), const T*>;

// firstKey<i> = first(record), secondKey<i> = second(record), for each record from index 1.
template <class T, class R, class First, class Second>
void AddIndexedPairs(AnalyticsProperties& properties, const R& records, std::string_view firstKey,
                     std::string_view secondKey, First first, Second second) {
    AddToAnalytics(properties, records, [&](AnalyticsProperties& to, const auto& element, std::int32_t i) {
        if (const T* record = Address(element)) {
            to.insert_or_assign(FormatProperty(firstKey, i), AnalyticsValue(first(*record)));
            to.insert_or_assign(FormatProperty(secondKey, i), AnalyticsValue(second(*record)));
        }
    });
}
} // namespace Detail

// idKey<i> = the item's id, modifierKey<i> = its modifier's name, for each board item from index 1.
template <Detail::RangeOf<Merge::IItemState> R>
void AddToAnalytics(AnalyticsProperties& properties, const R& items, std::string_view idKey,
                    std::string_view modifierKey) {
    Detail::AddIndexedPairs<Merge::IItemState>(
        properties, items, idKey, modifierKey, [](const Merge::IItemState& item) { return item.Id(); },
        [](const Merge::IItemState& item) { return std::string(Platform::Json::EnumToString(item.Modifier())); });
}

// idKey<i> = the id, countKey<i> = the count, for each item value from index 1.
template <Detail::RangeOf<Merge::IItemValue> R>
void AddToAnalytics(AnalyticsProperties& properties, const R& itemValues, std::string_view idKey,
                    std::string_view countKey) {
    Detail::AddIndexedPairs<Merge::IItemValue>(
        properties, itemValues, idKey, countKey, [](const Merge::IItemValue& item) { return item.Id(); },
        [](const Merge::IItemValue& item) { return item.Count(); });
}

// A product paid in a game currency as spent (its currency and its price rounded up); nothing for no
// product or one paid in real money.
void AddPriceToAnalytics(AnalyticsProperties& properties, const Purchase::Product* product);
// "StoreProductId" = the product's id in the app store; nothing for no product.
void AddTransactionToAnalytics(AnalyticsProperties& properties, const Purchase::IProduct* product);

// A copy of the reward's currencies and game unlocks (a list the reward lacks stays none, items are never
// copied); none for no reward.
std::shared_ptr<Reward::RewardData> ToObject(const Reward::IRewardData* reward);
QuestObject ToObject(const Quest::IQuest& quest);
// One record per quest, in order.
template <Detail::RangeOf<Quest::IQuest> R>
std::vector<QuestObject> ToObject(const R& quests) {
    std::vector<QuestObject> objects;
    for (auto&& element : quests) {
        if (const Quest::IQuest* quest = Detail::Address(element)) {
            objects.push_back(ToObject(*quest));
        }
    }
    return objects;
}

// A reward: per currency, in the order Hard, Star, Energy, Token, Dust, the balance key without a value
// and the sum of its amounts added to the delta already there (so a price written as spent and a reward in
// the same currency net out); the game unlocks as CasualUnlocked<i>, with UnlockMinutes<i> and
// UnlockTries<i> where they are above 0. Nothing for a reward that does not exist.
void AddToAnalytics(AnalyticsProperties& properties, const Reward::IRewardData* reward);

} // namespace Quillmoor::Fablegrove::Analytics::AnalyticsTools
