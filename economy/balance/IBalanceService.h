#pragma once

#include "framework/balance/CurrencyType.h"

#include <cstdint>

namespace Quillmoor::Fablegrove::Balance {

// The check features make before offering a spend; spending and granting go through BalanceService.
class IBalanceService {
public:
    virtual ~IBalanceService() = default;

    // True when the player holds at least `value`; otherwise the shortage is reported and false returned.
    virtual bool ValidateEnoughCurrency(CurrencyType currencyType, std::int64_t value) = 0;
};

} // namespace Quillmoor::Fablegrove::Balance
