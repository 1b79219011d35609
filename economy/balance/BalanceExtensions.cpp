/*
 * Sums currency amounts, answers questions about a currency's refill and works out how dust
 * becomes stars, without storing anything or changing the states it is given. The pointer
 * overloads reject null and pass on to the span overloads, and Merge is MergeDistinct plus the
 * demand that one currency remains.
 */
#include "economy/balance/BalanceExtensions.h"

#include "economy/balance/CurrencyArithmetic.h"
#include "platform/core/Exceptions.h"

#include <algorithm>
#include <string>

namespace Quillmoor::Fablegrove::Balance {

using Platform::Core::ArgumentException;
using Platform::Core::ArgumentNullException;

bool BalanceExtensions::IsValid(const ICurrencyValue* currencyValue) {
    return currencyValue && currencyValue->Value() > 0;
}

CurrencyValue BalanceExtensions::Merge(const std::vector<CurrencyValue>* source) {
    if (!source) {
        throw ArgumentNullException("source");
    }
    return Merge(std::span<const CurrencyValue>(*source));
}

CurrencyValue BalanceExtensions::Merge(std::span<const CurrencyValue> source) {
    if (source.empty()) {
        throw ArgumentException("Empty source");
    }
    // Grouping first makes the type check a size check: Hard 5 and Hard 7 leave one entry of 12,
    // while Hard 5 and Star 1 leave two and end in the error that lists both types.
    const auto merged = MergeDistinct(source);
    if (merged.size() > 1) {
        std::string types;
        for (const auto& value : merged) {
            if (!types.empty()) {
                types += ',';
            }
            types += ToString(value.Type());
        }
        throw ArgumentException("Failed to merge currencies with different types: " + types);
    }
    return merged.front();
}

std::vector<CurrencyValue> BalanceExtensions::MergeDistinct(const std::vector<CurrencyValue>* source) {
    if (!source) {
        throw ArgumentNullException("source");
    }
    return MergeDistinct(std::span<const CurrencyValue>(*source));
}

std::vector<CurrencyValue> BalanceExtensions::MergeDistinct(std::span<const CurrencyValue> source) {
    std::vector<CurrencyValue> merged;
    for (const auto& value : source) {
        // A linear search over the result keeps the order of first occurrence, which a map sorted
        // by type would lose: Star 2, Hard 5, Star 3 becomes Star 5, Hard 5.
        auto group = std::find_if(merged.begin(), merged.end(),
                                  [&](const CurrencyValue& entry) { return entry.Type() == value.Type(); });
        if (group == merged.end()) {
            merged.emplace_back(value.Type(), value.Value());
        } else {
            group->SetValue(CurrencyArithmetic::Add(group->Value(), value.Value()));
        }
    }
    return merged;
}

bool BalanceExtensions::IsChargable(const ICurrencyState* state) {
    return state && state->GetConfig() && state->GetConfig()->ChargeTime() > 0;
}

bool BalanceExtensions::HasMaxCap(const ICurrencyState* state) {
    return state && state->GetConfig() && state->GetConfig()->MaxChargeCap() > 0;
}

bool BalanceExtensions::ValidateDustRate(const ICurrencyState* dust, std::int64_t& adjustByValue,
                                         std::int64_t& starIncrease) {
    // Cleared before the checks, so a false answer leaves 0 stars here and adjustByValue as it
    // came in.
    starIncrease = 0;
    // Ruling out a rate of 0 or less here also protects the division below.
    if (adjustByValue <= 0 || !dust || dust->Rate() <= 0) {
        return false;
    }
    const auto rate = dust->Rate();
    const auto total = CurrencyArithmetic::Add(dust->Value(), adjustByValue);
    if (total < rate) {
        return false;
    }
    starIncrease = total / rate;
    // The new delta is relative to the dust already held and can be negative. With 30 held, a gain
    // of 80 and a rate of 50, the total of 110 makes 2 stars and leaves 10, so the delta is -20.
    adjustByValue = total % rate - dust->Value();
    return true;
}

} // namespace Quillmoor::Fablegrove::Balance
