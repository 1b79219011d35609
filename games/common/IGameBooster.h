#pragma once

#include "framework/balance/CurrencyValue.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Quillmoor::Fablegrove::Games::Common {

// A booster a game offers. Its price and free count are read live, each time they are asked for.
class IGameBooster {
public:
    virtual ~IGameBooster() = default;

    // Asset key of the icon template the lost dialog's booster button shows.
    virtual std::string IconAsset() const = 0;
    // Price of one use once no free use is left; none, or an amount of 0, means the booster cannot be bought.
    virtual std::optional<Balance::CurrencyValue> Price() const = 0;
    // Free uses left, never below 0. While above 0 the container applies the booster without payment.
    virtual std::int32_t FreeCount() const = 0;
};

} // namespace Quillmoor::Fablegrove::Games::Common
