/*
 * Builds and edits property maps, mainly the pair of keys that describes a currency change.
 * FindKeys is the one table of currency keys: the adders use it and skip unknown currencies, while
 * the key getters go through RequireKeys and throw. The adders write the balance key without a
 * value, which the service later fills from the statistic of that key, next to a signed delta. The
 * remaining functions copy, remove or filter entries by key.
 */
#include "framework/analytics/AnalyticsTools.h"

#include <stdexcept>
#include <vector>

namespace Quillmoor::Fablegrove::Analytics::AnalyticsTools {

using Balance::CurrencyType;

namespace {

struct CurrencyKeys {
    const char* balance;
    const char* delta;
};

// Nothing for a value that names no currency.
const CurrencyKeys* FindKeys(CurrencyType currencyType) {
    // Static storage keeps these pairs alive after the return, so callers may hold the returned
    // pointer.
    static constexpr CurrencyKeys energy{"Energy", "EnergyDelta"};
    static constexpr CurrencyKeys hard{"Hard", "HardDelta"};
    static constexpr CurrencyKeys star{"Star", "StarDelta"};
    static constexpr CurrencyKeys token{"Token", "TokenDelta"};
    static constexpr CurrencyKeys dust{"Dust", "DustDelta"};
    switch (currencyType) {
    case CurrencyType::Energy:
        return &energy;
    case CurrencyType::Hard:
        return &hard;
    case CurrencyType::Star:
        return &star;
    case CurrencyType::Token:
        return &token;
    case CurrencyType::Dust:
        return &dust;
    }
    // Reached by a number cast to the enum that matches no case. Without a default label,
    // compilers that check enum switches can point out a currency missing above.
    return nullptr;
}

const CurrencyKeys& RequireKeys(CurrencyType currencyType) {
    const auto* keys = FindKeys(currencyType);
    if (!keys) {
        std::string message = "No analytics key for the currency ";
        message += Balance::ToString(currencyType);
        throw std::out_of_range(message);
    }
    return *keys;
}

void AddCurrency(AnalyticsProperties& properties, const Balance::ICurrencyValue* currencyValue, bool spent) {
    // A zero amount writes neither key, so the event does not mention a currency that did not
    // change.
    if (!currencyValue || currencyValue->Value() == 0) {
        return;
    }
    const auto* keys = FindKeys(currencyValue->Type());
    if (!keys) {
        return;
    }
    properties.insert_or_assign(keys->balance, AnalyticsValue());
    const std::int64_t value = currencyValue->Value();
    // An amount of 30 energy gives EnergyDelta = -30 when spent and 30 when granted. Any earlier
    // delta is overwritten, not summed; AddDeltaToAnalytics is the one that accumulates.
    properties.insert_or_assign(keys->delta, AnalyticsValue(spent ? -value : value));
}

bool StartsWith(const std::string& key, std::string_view prefix) {
    return std::string_view(key).starts_with(prefix);
}

} // namespace

std::string FormatProperty(std::string_view key, std::int64_t index) {
    std::string formatted(key);
    formatted += std::to_string(index);
    return formatted;
}

void AddToAnalytics(AnalyticsProperties& toProperties, std::string_view keyStartsWith,
                    const AnalyticsProperties& fromProperties) {
    // Every string starts with the empty prefix, so without this check the whole source map would
    // be copied.
    if (keyStartsWith.empty()) {
        return;
    }
    for (const auto& [key, value] : fromProperties) {
        if (StartsWith(key, keyStartsWith)) {
            toProperties.insert_or_assign(key, value);
        }
    }
}

void RemoveFromAnalytics(AnalyticsProperties& properties, std::string_view keyStartsWith) {
    // Keys are collected first because erasing inside the loop would change the map while it is
    // being iterated.
    std::vector<std::string> keys;
    for (const auto& entry : properties) {
        if (StartsWith(entry.first, keyStartsWith)) {
            keys.push_back(entry.first);
        }
    }
    for (const auto& key : keys) {
        properties.erase(key);
    }
}

const char* GetDataKey(CurrencyType currencyType) {
    return RequireKeys(currencyType).balance;
}

const char* GetDeltaKey(CurrencyType currencyType) {
    return RequireKeys(currencyType).delta;
}

void AddToAnalyticsAsPaid(AnalyticsProperties& properties, const Balance::ICurrencyValue* currencyValue) {
    AddCurrency(properties, currencyValue, true);
}

void AddToAnalyticsAsGranted(AnalyticsProperties& properties, const Balance::ICurrencyValue* currencyValue) {
    AddCurrency(properties, currencyValue, false);
}

void AddDeltaToAnalytics(AnalyticsProperties& properties, CurrencyType currencyType, std::int64_t value) {
    const auto* keys = FindKeys(currencyType);
    if (!keys || value == 0) {
        return;
    }
    properties.insert_or_assign(keys->balance, AnalyticsValue());
    std::int64_t delta = value;
    // With -30 already stored, a value of 10 leaves -20. An earlier entry that is not an integer
    // is ignored and replaced by the value alone.
    if (const auto found = properties.find(keys->delta); found != properties.end()) {
        if (const auto* earlier = std::get_if<std::int64_t>(&found->second.Raw())) {
            delta += *earlier;
        }
    }
    properties.insert_or_assign(keys->delta, AnalyticsValue(delta));
}

AnalyticsProperties FilterProperties(const AnalyticsProperties& properties, const std::set<std::string>& toFilter) {
    AnalyticsProperties filtered;
    for (const auto& [key, value] : properties) {
        // Compares whole keys, not prefixes: filtering "Item" keeps "Item1". Functions are copied
        // without being called.
        if (!toFilter.contains(key)) {
            filtered.insert_or_assign(key, value);
        }
    }
    return filtered;
}

} // namespace Quillmoor::Fablegrove::Analytics::AnalyticsTools
