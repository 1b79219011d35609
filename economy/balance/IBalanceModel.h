#pragma once

#include "economy/balance/CurrencyState.h"
#include "economy/balance/ICurrencyState.h"
#include "framework/balance/CurrencyType.h"
#include "framework/balance/ICurrencyValue.h"
#include "platform/core/Event.h"

#include <cstdint>

namespace Quillmoor::Fablegrove::Balance {

// The read side of the player's balance. Every read first brings the state's refill up to the game clock's
// last one-second tick.
class IBalanceModel {
public:
    virtual ~IBalanceModel() = default;

    // A state has changed; raised after the change.
    Platform::Core::Event<CurrencyType, const CurrencyState&> CurrencyStateUpdated;

    // 0 when the currency has no state yet (before the log-in).
    virtual std::int64_t GetCurrencyValue(CurrencyType type) = 0;
    // Null when the currency has no state yet.
    virtual const ICurrencyState* GetCurrencyState(CurrencyType type) = 0;
    virtual bool HaveEnoughCurrency(CurrencyType type, std::int64_t value) = 0;
    virtual bool HaveEnoughCurrency(const ICurrencyValue& currencyValue) = 0;
};

} // namespace Quillmoor::Fablegrove::Balance
