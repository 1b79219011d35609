/*
 * Works out a currency's refill from the time between its charge start and a given tick. The
 * constructor sets the starting amount and charge start; UpdateCharge then corrects the amount,
 * adds whole units and moves the charge start on.
 */
#include "economy/balance/CurrencyState.h"

#include "economy/balance/CurrencyArithmetic.h"
#include "platform/json/JsonBinding.h"

#include <algorithm>
#include <cmath>

FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Balance::CurrencyState);

namespace Quillmoor::Fablegrove::Balance {

using Platform::Core::DateTime;

CurrencyState::CurrencyState(std::shared_ptr<const CurrencyConfig> config, DateTime now) {
    if (config) {
        _value = config->DefaultValue();
        if (config->ChargeTime() > 0) {
            _lastChargeTime = now;
        }
    }
    // Moved last, because the lines above still read config.
    _config = std::move(config);
}

void CurrencyState::UpdateCharge(DateTime tickTime) {
    if (_value < 0) {
        _value = 0;
    }
    if (!_config || _config->ChargeTime() <= 0) {
        _lastChargeTime = DateTime();
        return;
    }
    const std::int64_t chargeTime = _config->ChargeTime();
    const std::int64_t cap = _config->MaxChargeCap();
    const bool hasCap = cap >= 0;
    // An allowed surplus is left alone here and returns at the full check below, so the later
    // std::min never cuts it.
    if (hasCap && !_config->MaxCapOverflow() && _value > cap) {
        _value = cap;
    }

    // While full, the charge start moves with the clock, so after a spend the next unit takes a whole
    // charge time.
    if (_lastChargeTime == DateTime() || (hasCap && _value >= cap)) {
        _lastChargeTime = tickTime;
        return;
    }
    if (tickTime <= _lastChargeTime) {
        return;
    }

    const double elapsed = (tickTime - _lastChargeTime).TotalMilliseconds();
    const auto chargeMilliseconds = static_cast<double>(chargeTime);
    if (elapsed < chargeMilliseconds) {
        return;
    }
    // With a charge time of 1000, 3 held, a cap of 10 and 2500 ms elapsed, 2 units make 5, and the
    // charge start lands 500 ms before the tick.
    const auto units = static_cast<std::int64_t>(std::floor(elapsed / chargeMilliseconds));
    const std::int64_t charged = CurrencyArithmetic::Add(_value, units);
    _value = hasCap ? std::min(charged, cap) : charged;

    if (hasCap && _value >= cap) {
        _lastChargeTime = tickTime;
    } else {
        // The part of a unit already earned carries over to the next one.
        const double earned = std::round(std::fmod(elapsed, chargeMilliseconds));
        _lastChargeTime = tickTime.AddMilliseconds(-earned);
    }
}

} // namespace Quillmoor::Fablegrove::Balance
