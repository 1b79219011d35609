#pragma once

#include "framework/balance/CurrencyType.h"

#include <stdexcept>

namespace Quillmoor::Fablegrove::Balance {

// A spend that would take a currency below zero.
class NotEnoughCurrencyException : public std::runtime_error {
public:
    explicit NotEnoughCurrencyException(CurrencyType currencyType)
        : std::runtime_error("Not enough currency " + ToString(currencyType)), _currencyType(currencyType) {}

    CurrencyType GetCurrencyType() const noexcept { return _currencyType; }

private:
    CurrencyType _currencyType;
};

} // namespace Quillmoor::Fablegrove::Balance
