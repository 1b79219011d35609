#pragma once

#include "framework/analytics/AnalyticsValue.h"
#include "framework/balance/CurrencyType.h"
#include "framework/balance/ICurrencyValue.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <string>

namespace Quillmoor::Fablegrove::Analytics {

// Builders of event properties.
class AnalyticsTools {
public:
    // A new map with every entry, in order, whose key is not in `toFilter`.
    static AnalyticsProperties FilterProperties(const AnalyticsProperties& properties,
                                                const std::set<std::string>& toFilter) {
        AnalyticsProperties filtered;
        for (const auto& [key, value] : properties) {
            if (!toFilter.contains(key)) {
                filtered[key] = value;
            }
        }
        return filtered;
    }

    // A grant of a currency: its key without a value (the event carries the balance after it) and its delta
    // key ("EnergyDelta", ...) with the amount. Nothing for no value, an amount of 0 or a type outside the
    // five currencies.
    static void AddToAnalyticsAsGranted(AnalyticsProperties& properties, const Balance::ICurrencyValue* currencyValue) {
        if (currencyValue) {
            AddCurrency(properties, currencyValue->Type(), currencyValue->Value());
        }
    }
    // A price paid: as a grant of the negated amount.
    static void AddToAnalyticsAsPaid(AnalyticsProperties& properties, const Balance::ICurrencyValue* currencyValue) {
        if (currencyValue) {
            const auto value = currencyValue->Value();
            AddCurrency(properties, currencyValue->Type(),
                        value == std::numeric_limits<std::int64_t>::min() ? std::numeric_limits<std::int64_t>::max()
                                                                           : -value);
        }
    }

    // A key numbered from 1 for lists of things in one event: "Item" and 1 give "Item1".
    static std::string FormatProperty(std::string key, std::int32_t number) {
        key += std::to_string(number);
        return key;
    }

private:
    static void AddCurrency(AnalyticsProperties& properties, Balance::CurrencyType type, std::int64_t delta) {
        if (delta == 0 ||
            std::find(Balance::CurrencyTypes.begin(), Balance::CurrencyTypes.end(), type) == Balance::CurrencyTypes.end()) {
            return;
        }
        const auto key = Balance::ToString(type);
        properties.insert_or_assign(key, AnalyticsValue());
        std::string deltaKey = key;
        deltaKey += "Delta";
        properties.insert_or_assign(deltaKey, AnalyticsValue(delta));
    }
};

} // namespace Quillmoor::Fablegrove::Analytics
