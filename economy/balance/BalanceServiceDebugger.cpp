/*
 * Builds the debug options for the balance and carries them out by asking the server for the
 * change, then passing its reply to the balance service. Each action returns early without a
 * request service; otherwise it starts a coroutine and does not wait for it, leaving failures to
 * the balance log.
 */
#include "economy/balance/BalanceServiceDebugger.h"

#include "economy/balance/BalanceState.h"
#include "framework/logging/LogManager.h"

#include <cstdint>
#include <optional>

namespace Quillmoor::Fablegrove::Balance {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

namespace {
// A function-local static, so the logger is fetched on first use and not during static
// initialisation, whose order across source files is not fixed.
const Log& BalanceLog() {
    static const Log log = LogManager::GetLogger(LogChannels::Balance);
    return log;
}
} // namespace

void BalanceServiceDebugger::Start() {
    ModelDebugger::Start();
    FG_DEBUG_ACTION(&BalanceServiceDebugger::ResetBalance);
    AddOption<int>([this] { return AdjustByValue(); }, [this](int value) { SetAdjustByValue(value); },
                   "Adjust by value");
    // The type is captured by value because the loop variable no longer exists when the option is
    // used.
    for (const auto type : CurrencyTypes) {
        AddOption(Action([this, type] { AdjustCurrency(type); }), "Adjust " + ToString(type), static_cast<int>(type));
    }
}

void BalanceServiceDebugger::ResetBalance() {
    if (!_apiRequestService) {
        return;
    }
    ResetBalanceAsync(_apiRequestService, Service(), CancelOnDestroy()).Forget(BalanceLog());
}

void BalanceServiceDebugger::AdjustCurrency(CurrencyType type) {
    if (!_apiRequestService) {
        return;
    }
    // The amount is copied into the request here, so editing the option while a request runs does
    // not alter that request.
    AdjustCurrencyAsync(_apiRequestService, Service(), CurrencyValue(type, _adjustByValue), CancelOnDestroy())
        .Forget(BalanceLog());
}

Task<> BalanceServiceDebugger::ResetBalanceAsync(std::shared_ptr<Network::IApiRequestService> apiRequestService,
                                                 std::shared_ptr<BalanceService> balanceService,
                                                 CancellationToken cancellationToken) {
    // Sent until the server answers: a debug action has no caller to hand a failure to.
    auto request = apiRequestService->SendApiRequestAsync<BalanceState>(
        BalanceApiPath, cancellationToken, Network::HttpMethod::Put, Common::UnlimitedRetries);
    auto reply = co_await request;
    // An empty reply or a missing service leaves the local balance as it was.
    if (reply && balanceService) {
        balanceService->UpdateBalanceState(std::move(*reply));
    }
}

Task<> BalanceServiceDebugger::AdjustCurrencyAsync(std::shared_ptr<Network::IApiRequestService> apiRequestService,
                                                   std::shared_ptr<BalanceService> balanceService,
                                                   CurrencyValue currencyValue, CancellationToken cancellationToken) {
    // Only the adjustment is sent, not a new total; the reply is a whole balance state, and
    // nothing changes locally until it arrives.
    auto request = apiRequestService->SendApiRequestAsync<CurrencyValue, BalanceState>(
        BalanceApiPath, currencyValue, cancellationToken, Network::HttpMethod::Post, Common::UnlimitedRetries);
    auto reply = co_await request;
    if (reply && balanceService) {
        balanceService->UpdateBalanceState(std::move(*reply));
    }
}

} // namespace Quillmoor::Fablegrove::Balance
