#pragma once

#include "economy/balance/BalanceState.h"
#include "economy/balance/CurrencyConfig.h"
#include "economy/balance/CurrencyState.h"
#include "economy/balance/IBalanceModel.h"
#include "framework/balance/CurrencyType.h"
#include "framework/balance/CurrencyValue.h"
#include "framework/common/bases/AService.h"
#include "framework/customtime/API/IGameClock.h"
#include "platform/core/DateTime.h"
#include "platform/core/Event.h"
#include "platform/di/Types.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>

namespace Quillmoor::Fablegrove::Balance {

// The player's currencies, the one place where they change on the client. Spends and grants apply at
// once; server balances are merged per currency, and a local change newer than the server's state wins.
// Refills count to the injected clock's last one-second tick, stamps are its Now().
class BalanceModel final : public Common::AService, public IBalanceModel {
public:
    using Interfaces = Platform::Di::Types<IBalanceModel, Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<CustomTime::API::IGameClock>;

    explicit BalanceModel(std::shared_ptr<CustomTime::API::IGameClock> clock);

    // A local adjustment with the delta that was applied to that currency.
    Platform::Core::Event<CurrencyType, std::int64_t> CurrencyAdjusted;

    // Absent until the first configuration or server balance; the state objects then live for the whole run
    // and server states are copied into them.
    const std::optional<std::map<CurrencyType, CurrencyState>>& CurrencyStates() const { return _currencyStates; }

    // Attaches the configurations (a new one for a currency the map lacks) and creates missing states.
    void SetBalanceConfig(const std::map<CurrencyType, CurrencyConfig>& balanceConfig);
    // Merges a server balance per currency. Unless forced, a local state with a later UpdateTime is kept.
    void UpdateBalanceState(BalanceState balanceState, bool forceUpdate);
    // Applies a local delta stamped with `updateTime` (the default date-time: now). A currency without a
    // state is an invalid-operation error and changes nothing.
    void AdjustCurrencyValue(CurrencyType type, std::int64_t adjustByValue, Platform::Core::DateTime updateTime = {});

    const CurrencyState* GetCurrencyState(CurrencyType type) override;
    std::int64_t GetCurrencyValue(CurrencyType type) override;
    bool HaveEnoughCurrency(CurrencyType type, std::int64_t value) override;
    bool HaveEnoughCurrency(const ICurrencyValue& currencyValue) override;

    // The balance the credits and debits would leave, dust turned into stars as a real grant would; the
    // model is not changed.
    BalanceState CalculateBalance(std::span<const CurrencyValue> credit, std::span<const CurrencyValue> debit);

    // Dust to stars: true when a gain of `adjustByValue` dust makes stars. Then `starIncrease` holds them
    // and `adjustByValue` is rewritten to the dust delta that leaves only the remainder.
    bool ValidateDustRate(std::int64_t& adjustByValue, std::int64_t& starIncrease);

private:
    CurrencyState* FindState(CurrencyType type);
    // Brings the state's refill up to the clock's last tick.
    void UpdateCharge(CurrencyState& state) const;
    std::shared_ptr<const CurrencyConfig> ConfigFor(CurrencyType type) const;

    std::optional<std::map<CurrencyType, CurrencyState>> _currencyStates;
    std::map<CurrencyType, std::shared_ptr<const CurrencyConfig>> _balanceConfig;
    std::shared_ptr<CustomTime::API::IGameClock> _clock;
};

} // namespace Quillmoor::Fablegrove::Balance
