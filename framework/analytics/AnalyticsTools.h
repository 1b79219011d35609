#pragma once

#include "framework/analytics/AnalyticsValue.h"
#include "framework/balance/CurrencyType.h"
#include "framework/balance/ICurrencyValue.h"

#include <concepts>
#include <cstdint>
#include <ranges>
#include <set>
#include <string>
#include <string_view>

// Builders of event properties: currencies, lists and maps written the same way by every feature. A spent
// or granted currency is its balance key without a value (the analytics core fills in the live balance
// when the event goes out) and a signed delta. The builders of the economy's records (rewards, products,
// board items, quests) extend this namespace in economy/analytics/AnalyticsTools.h.
namespace Quillmoor::Fablegrove::Analytics::AnalyticsTools {

// The key followed by its index: ("Item", 2) gives "Item2". Indexes start at 1.
std::string FormatProperty(std::string_view key, std::int64_t index);

// Calls `addAction(properties, element, index)` for every element, with the index from 1 in order.
template <std::ranges::input_range R, class F>
requires std::invocable<F&, AnalyticsProperties&, std::ranges::range_reference_t<const R>, std::int32_t>
void AddToAnalytics(AnalyticsProperties& properties, const R& values, F addAction) {
    std::int32_t index = 1;
    for (auto&& value : values) {
        addAction(properties, value, index++);
    }
}

// key1, key2, ... = the elements in order.
template <std::ranges::input_range R>
requires(!std::same_as<R, AnalyticsProperties> &&
         std::constructible_from<AnalyticsValue, std::ranges::range_reference_t<const R>>)
void AddToAnalytics(AnalyticsProperties& properties, std::string_view key, const R& values) {
    AddToAnalytics(properties, values, [key](AnalyticsProperties& to, const auto& value, std::int32_t index) {
        to.insert_or_assign(FormatProperty(key, index), AnalyticsValue(value));
    });
}

// Copies every entry of `fromProperties` whose key starts with the prefix, replacing equal keys; nothing
// for an empty prefix.
void AddToAnalytics(AnalyticsProperties& toProperties, std::string_view keyStartsWith,
                    const AnalyticsProperties& fromProperties);
// Removes every entry whose key starts with the prefix ("Item" takes Item1 and ItemCount alike).
void RemoveFromAnalytics(AnalyticsProperties& properties, std::string_view keyStartsWith);

// The balance key of a currency ("Energy"); an out-of-range error for a value that names none.
const char* GetDataKey(Balance::CurrencyType currencyType);
// The delta key of a currency ("EnergyDelta"); an out-of-range error for a value that names none.
const char* GetDeltaKey(Balance::CurrencyType currencyType);

// The amount as spent: its balance key without a value and the delta key = -value, replacing an earlier
// delta. Nothing for no amount, an amount of 0 or a type that names no currency.
void AddToAnalyticsAsPaid(AnalyticsProperties& properties, const Balance::ICurrencyValue* currencyValue);
// The same as granted: the delta key = +value.
void AddToAnalyticsAsGranted(AnalyticsProperties& properties, const Balance::ICurrencyValue* currencyValue);

// Adds `value` to the delta already under the currency's delta key (when it holds an integer) and sets
// the balance key without a value; nothing for 0 or a type that names no currency.
void AddDeltaToAnalytics(AnalyticsProperties& properties, Balance::CurrencyType currencyType, std::int64_t value);

// A new map with every entry, in order, whose key is not in `toFilter`.
AnalyticsProperties FilterProperties(const AnalyticsProperties& properties, const std::set<std::string>& toFilter);

} // namespace Quillmoor::Fablegrove::Analytics::AnalyticsTools
