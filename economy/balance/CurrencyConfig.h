#pragma once

#include "economy/balance/ICurrencyConfig.h"
#include "platform/json/Json.h"

#include <cstdint>

namespace Quillmoor::Fablegrove::Balance {

// The server's settings of one currency, sent with the log-in. A member missing from the reply keeps the
// value below, so a configuration without a cap has none.
class CurrencyConfig final : public ICurrencyConfig {
public:
    std::int64_t ChargeTime() const override { return _chargeTime; }
    void SetChargeTime(std::int64_t value) { _chargeTime = value; }
    // The value of a state made from this configuration.
    std::int64_t DefaultValue() const { return _defaultValue; }
    void SetDefaultValue(std::int64_t value) { _defaultValue = value; }
    std::int64_t MaxChargeCap() const override { return _maxChargeCap; }
    void SetMaxChargeCap(std::int64_t value) { _maxChargeCap = value; }
    bool MaxCapOverflow() const override { return _maxCapOverflow; }
    void SetMaxCapOverflow(bool value) { _maxCapOverflow = value; }

private:
    std::int64_t _chargeTime = 0;
    std::int64_t _defaultValue = 0;
    std::int64_t _maxChargeCap = -1;
    bool _maxCapOverflow = false;

    // Wire names are the camel-case forms of the accessors.
    FG_JSON_FIELDS(CurrencyConfig, FG_FIELD_NAMED(_chargeTime, "chargeTime"),
                   FG_FIELD_NAMED(_defaultValue, "defaultValue"), FG_FIELD_NAMED(_maxChargeCap, "maxChargeCap"),
                   FG_FIELD_NAMED(_maxCapOverflow, "maxCapOverflow"))
};

} // namespace Quillmoor::Fablegrove::Balance
