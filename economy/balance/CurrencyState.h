#pragma once

#include "economy/balance/CurrencyConfig.h"
#include "economy/balance/ICurrencyConfig.h"
#include "economy/balance/ICurrencyState.h"
#include "platform/core/DateTime.h"
#include "platform/json/Json.h"

#include <cstdint>
#include <memory>

namespace Quillmoor::Fablegrove::Balance {

// One currency's amount with the times that drive its refill. There is no timer: the balance calls
// UpdateCharge with the game clock's last one-second tick whenever the state is read.
class CurrencyState final : public ICurrencyState {
public:
    // Empty, without a configuration (what the JSON reader fills).
    CurrencyState() = default;
    // A fresh state of that configuration; its charge starts at `now` when the currency refills.
    CurrencyState(std::shared_ptr<const CurrencyConfig> config, Platform::Core::DateTime now);
    // Copies share the configuration.
    CurrencyState(const CurrencyState&) = default;
    CurrencyState& operator=(const CurrencyState&) = default;

    std::int64_t Value() const override { return _value; }
    void SetValue(std::int64_t value) { _value = value; }
    Platform::Core::DateTime LastChargeTime() const override { return _lastChargeTime; }
    void SetLastChargeTime(Platform::Core::DateTime value) { _lastChargeTime = value; }
    // When the server or a local change last set the state.
    Platform::Core::DateTime UpdateTime() const { return _updateTime; }
    void SetUpdateTime(Platform::Core::DateTime value) { _updateTime = value; }
    std::int64_t Rate() const override { return _rate; }
    void SetRate(std::int64_t value) { _rate = value; }
    const ICurrencyConfig* GetConfig() const override { return _config.get(); }
    const std::shared_ptr<const ICurrencyConfig>& Config() const { return _config; }
    void SetConfig(std::shared_ptr<const ICurrencyConfig> config) { _config = std::move(config); }

    // Adds the units earned from LastChargeTime to `tickTime` (the clock's OneSecondTickNow), up to the cap.
    // Reading within one second therefore always gives the same value.
    void UpdateCharge(Platform::Core::DateTime tickTime);

private:
    std::int64_t _value = 0;
    Platform::Core::DateTime _lastChargeTime;
    Platform::Core::DateTime _updateTime;
    std::int64_t _rate = 0;
    // Attached by the balance; never on the wire.
    std::shared_ptr<const ICurrencyConfig> _config;

    // Wire names are the camel-case forms of the accessors.
    FG_JSON_FIELDS(CurrencyState, FG_FIELD_NAMED(_value, "value"), FG_FIELD_NAMED(_lastChargeTime, "lastChargeTime"),
                   FG_FIELD_NAMED(_updateTime, "updateTime"), FG_FIELD_NAMED(_rate, "rate"))
};

} // namespace Quillmoor::Fablegrove::Balance
