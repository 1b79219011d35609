#pragma once

#include "framework/balance/CurrencyType.h"

#include <cstdint>

namespace Quillmoor::Fablegrove::Balance {

// An amount of one currency: every price, grant and reward amount in the game.
class ICurrencyValue {
public:
    virtual ~ICurrencyValue() = default;

    virtual CurrencyType Type() const = 0;
    virtual std::int64_t Value() const = 0;
};

} // namespace Quillmoor::Fablegrove::Balance
