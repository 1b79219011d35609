#pragma once

#include "economy/balance/BalanceModel.h"
#include "economy/balance/BalanceState.h"
#include "economy/balance/IBalanceService.h"
#include "framework/balance/CurrencyType.h"
#include "framework/balance/ICurrencyValue.h"
#include "framework/common/bases/AService.h"
#include "framework/logging/Log.h"
#include "platform/core/Event.h"
#include "platform/di/Types.h"

#include <cstdint>
#include <memory>

namespace Quillmoor::Fablegrove::Balance {

// Spends and grants on the local balance: refuses a spend below zero, reports shortages (which the store
// and the engagement integration turn into offers), turns dust into stars and publishes the balances as
// analytics statistics.
class BalanceService final : public Common::AService, public IBalanceService {
public:
    using Interfaces = Platform::Di::Types<IBalanceService, Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<BalanceModel>;

    static constexpr const char* ProductIdStatKey = "ProductId";

    explicit BalanceService(std::shared_ptr<BalanceModel> balanceModel);

    // A spend or a check found too little of this currency.
    Platform::Core::Event<CurrencyType> NotEnoughCurrency;

    void Initialize() override;

    // Negative spends, positive grants. A result below zero is a NotEnoughCurrencyException and changes
    // nothing.
    void AdjustCurrencyValue(CurrencyType type, std::int64_t adjustByValue);
    void AdjustCurrencyValue(const ICurrencyValue& currencyValue);

    // Spends `value`; false after reporting a shortage, or after logging any other failure.
    bool TryUseCurrencyValue(CurrencyType type, std::int64_t value);
    bool TryUseCurrencyValue(const ICurrencyValue& currencyValue);

    bool ValidateEnoughCurrency(CurrencyType type, std::int64_t value) override;
    bool ValidateEnoughCurrency(const ICurrencyValue& currencyValue);

    // A server balance; a local state newer than it is kept.
    void UpdateBalanceState(BalanceState balanceState);

private:
    void AdjustAndLog(CurrencyType type, std::int64_t adjustByValue);
    void OnNotEnoughCurrency(CurrencyType type, std::int64_t requiredValue);

    std::shared_ptr<BalanceModel> _balanceModel;
    Log _log;
};

} // namespace Quillmoor::Fablegrove::Balance
