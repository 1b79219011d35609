/*
 * Reports currency shortages to the engagement service for as long as its subscription to the
 * balance service lasts, from Initialize to Dispose.
 */
#pragma once

#include "economy/balance/BalanceService.h"
#include "framework/balance/CurrencyType.h"
#include "flow/swrve/ASwrveHandle.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"

#include <memory>

namespace Quillmoor::Fablegrove::Swrve {

// A shortage of Energy, Hard or Token becomes "OutOf.Energy", "OutOf.Hard" or "OutOf.Token".
class OutOfCurrencySwrveHandle final : public ASwrveHandle {
public:
    using Interfaces = Platform::Di::Types<Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<Balance::BalanceService>;

    // Only stores the service; listening starts in Initialize.
    explicit OutOfCurrencySwrveHandle(std::shared_ptr<Balance::BalanceService> balanceService)
        : _balanceService(std::move(balanceService)) {}

    void Initialize() override;
    void Dispose() override { _notEnoughCurrency.Dispose(); }

private:
    // Sends at most one event per signal, and none for a currency without an event name.
    void OnNotEnoughCurrency(Balance::CurrencyType currencyType);

    std::shared_ptr<Balance::BalanceService> _balanceService;
    // Its callback captures this handle, so it has to be disposed before the handle goes away.
    Platform::Core::Subscription _notEnoughCurrency;
};

} // namespace Quillmoor::Fablegrove::Swrve
