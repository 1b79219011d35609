#pragma once

#include "economy/balance/ICurrencyState.h"
#include "framework/balance/CurrencyValue.h"
#include "framework/balance/ICurrencyValue.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Quillmoor::Fablegrove::Balance {

class BalanceExtensions {
public:
    // Present and above 0.
    static bool IsValid(const ICurrencyValue* currencyValue);

    // The sum of amounts of one currency. An absent list, an empty one or one of mixed currencies is an
    // argument error.
    static CurrencyValue Merge(const std::vector<CurrencyValue>* source);
    static CurrencyValue Merge(std::span<const CurrencyValue> source);

    // One sum per currency, in the order in which each currency first occurs. An absent list is an
    // argument error.
    static std::vector<CurrencyValue> MergeDistinct(const std::vector<CurrencyValue>* source);
    static std::vector<CurrencyValue> MergeDistinct(std::span<const CurrencyValue> source);

    // The state refills by itself.
    static bool IsChargable(const ICurrencyState* state);
    // The state refills up to a cap above 0; a cap of 0 counts as none here although refilling stops at 0.
    static bool HasMaxCap(const ICurrencyState* state);

    // Dust to stars, on any copy of the dust state (the balance's or the HUD's): true when a gain of
    // `adjustByValue` dust reaches the dust's Rate. Then `starIncrease` holds the whole stars and
    // `adjustByValue` is rewritten to the dust delta that leaves only the remainder. A loss, a missing dust
    // state or a rate of 0 or less answers false and changes nothing.
    static bool ValidateDustRate(const ICurrencyState* dust, std::int64_t& adjustByValue, std::int64_t& starIncrease);
};

} // namespace Quillmoor::Fablegrove::Balance
