/*
 * Declares a debug component that changes the balance through the server instead of editing the
 * local model directly. Injection supplies the request service, Start registers the options, and
 * the adjust options share one editable amount. Both actions hand their work to static coroutines,
 * which get everything they need as arguments.
 */
#pragma once

#include "economy/balance/BalanceModel.h"
#include "economy/balance/BalanceService.h"
#include "flow/network/IApiRequestService.h"
#include "framework/balance/CurrencyType.h"
#include "framework/balance/CurrencyValue.h"
#include "framework/debugtools/AServiceMonoDebugger.h"
#include "platform/di/Types.h"
#include "platform/engine/Component.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <memory>
#include <string>

namespace Quillmoor::Fablegrove::Balance {

// Resets the player's balance on the server or adjusts one currency there; the server's new balance is
// merged into the local one.
class BalanceServiceDebugger final
    : public Platform::Engine::ComponentT<BalanceServiceDebugger,
                                          DebugTools::AServiceMonoDebugger<BalanceService, BalanceModel>> {
    using ServiceDebugger = DebugTools::AServiceMonoDebugger<BalanceService>;
    using ModelDebugger = DebugTools::AServiceMonoDebugger<BalanceService, BalanceModel>;

public:
    // Both requests go to this path; the HTTP method tells a reset (Put) from an adjustment
    // (Post).
    static constexpr const char* BalanceApiPath = "balance";
    static constexpr int DefaultAdjustByValue = 10;

    // Reached through InjectMethods below, which extends the base debugger's list instead of
    // replacing it, so the base class keeps its own injection.
    void Init(std::shared_ptr<Network::IApiRequestService> apiRequestService) {
        _apiRequestService = std::move(apiRequestService);
    }
    using InjectMethods = Platform::Di::Extend<ModelDebugger::InjectMethods, &BalanceServiceDebugger::Init>;

    std::string OptionCategory() const override { return "Balance"; }

    void ResetBalance();
    int AdjustByValue() const { return _adjustByValue; }
    void SetAdjustByValue(int value) { _adjustByValue = value; }
    // Adds the adjust-by amount (negative: takes it) to `type` on the server.
    void AdjustCurrency(CurrencyType type);

protected:
    void Start() override;

private:
    // Static, with arguments taken by value, so the coroutine frame owns what it uses and does not
    // need this component to exist after a suspension.
    static Platform::Tasks::Task<> ResetBalanceAsync(std::shared_ptr<Network::IApiRequestService> apiRequestService,
                                                     std::shared_ptr<BalanceService> balanceService,
                                                     Platform::Tasks::CancellationToken cancellationToken);
    static Platform::Tasks::Task<> AdjustCurrencyAsync(std::shared_ptr<Network::IApiRequestService> apiRequestService,
                                                       std::shared_ptr<BalanceService> balanceService,
                                                       CurrencyValue currencyValue,
                                                       Platform::Tasks::CancellationToken cancellationToken);

    // Null until Init has run; ResetBalance and AdjustCurrency do nothing while it is.
    std::shared_ptr<Network::IApiRequestService> _apiRequestService;
    // Shared by all currencies: with -5 set, whichever adjust option is used takes 5.
    int _adjustByValue = DefaultAdjustByValue;
};

} // namespace Quillmoor::Fablegrove::Balance
