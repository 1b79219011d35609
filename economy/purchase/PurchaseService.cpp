/*
 * Loads the catalogue into the model and takes each purchase from the lookup of its id to the
 * reward. PurchaseProduct rejects ids it cannot sell and hands the others to VirtualPurchaseAsync,
 * which checks the balance, asks the server and only then charges; a success goes on to
 * OnPurchaseCompletedAsync. Lack of currency ends in OnVirtualPurchaseFailed and other errors in
 * OnPurchaseFailed. The stages share the purchase id kept in the analytics stats, which is erased
 * once the last event is sent and before the callback runs.
 */
#include "economy/purchase/PurchaseService.h"

#include "economy/analytics/AnalyticsTools.h"
#include "economy/balance/NotEnoughCurrencyDialogView.h"
#include "economy/reward/RewardExtensions.h"
#include "framework/analytics/AnalyticsDataKeys.h"
#include "framework/analytics/AnalyticsEventNames.h"
#include "framework/analytics/IAnalyticsService.h"
#include "framework/common/extensions/SystemInfoTools.h"
#include "framework/logging/LogManager.h"
#include "platform/core/Exceptions.h"
#include "platform/tasks/Outcome.h"
#include "presentation/loadingscreen/LoadingScreenHold.h"

#include <exception>
#include <utility>

namespace Quillmoor::Fablegrove::Purchase {

using Analytics::AnalyticsDataKeys;
using Analytics::AnalyticsEventNames;
using Analytics::AnalyticsProperties;
using Analytics::AnalyticsValue;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Outcome;
using Platform::Tasks::Task;
namespace AnalyticsTools = Analytics::AnalyticsTools;

PurchaseService::PurchaseService(std::shared_ptr<PurchaseModel> model,
                                 std::shared_ptr<IPurchaseNetworkService> networkService,
                                 std::shared_ptr<Balance::BalanceService> balanceService,
                                 std::shared_ptr<Dialogs::IDialogService> dialogService,
                                 std::shared_ptr<LoadingScreen::ILoadingScreenService> loadingScreenService,
                                 std::shared_ptr<Reward::RewardService> rewardService)
    : _log(LogManager::GetLogger(LogChannels::Purchase)), _model(std::move(model)),
      _networkService(std::move(networkService)), _balanceService(std::move(balanceService)),
      _dialogService(std::move(dialogService)), _loadingScreenService(std::move(loadingScreenService)),
      _rewardService(std::move(rewardService)) {}

// Stores the status before raising the event, so a subscriber that reads Status() sees the new
// value. Setting the current status again raises nothing.
void PurchaseService::SetStatus(PurchaseServiceStatus status) {
    if (_status == status) {
        return;
    }
    _status = status;
    StatusChanged.Raise(status);
}

Task<> PurchaseService::InitializeAsync(CancellationToken cancellationToken) {
    return Scope().Start(&PurchaseService::InitializeCoreAsync, this, std::move(cancellationToken));
}

Task<> PurchaseService::InitializeCoreAsync(CancellationToken cancellationToken) {
    auto request = Platform::Tasks::Try(
        [this](CancellationToken token) { return _networkService->GetProductsAsync(std::move(token)); },
        std::move(cancellationToken));
    // The outcome is inspected instead of thrown, which keeps a cancellation apart from a failure:
    // the cancelled branch returns before any SetStatus, so nobody is notified.
    auto reply = co_await Outcome(request);
    if (reply.IsCanceled()) {
        _log.Info("The product catalogue was not loaded: cancelled");
        co_return;
    }
    // A failed request and a catalogue the model rejects by throwing share one failure path. Ready
    // is set outside the try, so the catch covers only the handover to the model.
    std::exception_ptr failure = reply.IsFaulted() ? reply.Error() : nullptr;
    if (!failure) {
        try {
            _model->SetData(reply.Value().Products);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        _log.Exception(failure);
        // Nothing can be sold without a catalogue; whoever waits for one stops waiting.
        SetStatus(PurchaseServiceStatus::NotAvailable);
        co_return;
    }
    SetStatus(PurchaseServiceStatus::Ready);
}

// The rejections here run the callback before this method returns; a product sold for game
// currency reports through the task started at the end.
void PurchaseService::PurchaseProduct(const std::string& productId, PurchaseCallback callback) {
    std::string line = "Purchase product: ";
    line += productId;
    _log.Info(line);
    if (productId.empty()) {
        OnPurchaseFailed(productId, nullptr, EmptyProductIdError, callback);
        return;
    }
    auto product = _model->TryGetProduct(productId);
    if (!product) {
        OnPurchaseFailed(productId, nullptr, UnknownProductError, callback);
        return;
    }
    const auto& analytics = AnalyticsService();
    // The id goes into the shared stats before the started event is sent and stays there until
    // RemovePurchaseId, so the events of one purchase fall within its lifetime.
    analytics->Stats().insert_or_assign(AnalyticsDataKeys::PurchaseId,
                                        AnalyticsValue(Common::SystemInfoTools::GetUid(PurchaseIdLength)));
    AnalyticsProperties started;
    started.insert_or_assign(AnalyticsDataKeys::ProductId, AnalyticsValue(productId));
    started.insert_or_assign(AnalyticsDataKeys::PurchaseId, AnalyticsValue());
    AnalyticsTools::AddTransactionToAnalytics(started, product.get());
    analytics->SendEvent(AnalyticsEventNames::PurchaseStarted, started);

    // This check comes after the started event, so a product not sold for game currency leaves
    // both a started and a failed event, while an empty or unknown id leaves only the failed one.
    if (!ProductExtensions::IsVirtualCurrency(product.get())) {
        OnPurchaseFailed(productId, product.get(), NativeProductError, callback);
        return;
    }
    // The task outlives this call, so it gets its own copy of the id and takes over the product
    // and the callback. Nobody awaits it; Forget is given the log instead.
    Scope().Start(&PurchaseService::VirtualPurchaseAsync, this, productId, std::move(product), std::move(callback))
        .Forget(_log);
}

Task<> PurchaseService::VirtualPurchaseAsync(std::string productId, std::shared_ptr<const Product> product,
                                             PurchaseCallback callback) {
    // Read once, so the check before the request and the charge after it use the same price. The
    // product must not be null here; PurchaseProduct has already ruled that out.
    const auto type = product->Type();
    const auto value = product->Value();
    // Checked before the loading hold and the request exist, so a purchase the player cannot
    // afford neither blocks input nor reaches the server.
    if (!_balanceService->ValidateEnoughCurrency(type, value)) {
        OnVirtualPurchaseFailed(productId, type, callback);
        co_return;
    }
    // Blocks input until the server has answered; hidden on every way out of here.
    LoadingScreen::LoadingScreenHold loading(_loadingScreenService, LoadingScreen::LoadingScreenType::Transparent);
    // The body gets a copy of the id because the later messages and callbacks still need it. The
    // token comes from the service itself, as PurchaseProduct takes none from its caller.
    auto request = Platform::Tasks::Try(
        [this](ProcessVirtualPurchaseRequest body, CancellationToken token) {
            return _networkService->ProcessVirtualPurchaseAsync(std::move(body), std::move(token));
        },
        ProcessVirtualPurchaseRequest{productId}, CancelWithService());
    auto reply = co_await Outcome(request);
    // A cancellation is no error for the player: no dialog and no failed event, but the callback
    // still hears Failed, so its owner is not left waiting.
    if (reply.IsCanceled()) {
        std::string message = "Product ";
        message += productId;
        message += " purchase cancelled";
        _log.Info(message);
        loading.Release();
        RemovePurchaseId();
        Report(callback, PurchaseStatus::Failed);
        co_return;
    }
    if (reply.IsFaulted()) {
        // Released by hand before the failure is handled; otherwise the hold would last until the
        // coroutine ends and still block input while the error dialog is requested.
        loading.Release();
        OnPurchaseFailed(productId, product.get(), Platform::Core::ExceptionMessage(reply.Error()), callback);
        co_return;
    }
    // A reply without the balance is the server saying no: nothing was bought, so nothing is charged.
    auto result = std::make_shared<const ProcessVirtualPurchaseResponse>(std::move(reply.Value()));
    if (!result->Balance) {
        loading.Release();
        OnPurchaseFailed(productId, product.get(), RefusedError, callback);
        co_return;
    }
    // Charged only after the server's yes, so the exits above have nothing to give back. The
    // balance may have changed during the wait, which is why the result is checked again despite
    // the earlier validation.
    if (!_balanceService->TryUseCurrencyValue(type, value)) {
        loading.Release();
        OnVirtualPurchaseFailed(productId, type, callback);
        co_return;
    }
    loading.Release();
    co_await OnPurchaseCompletedAsync(std::move(productId), std::move(product), std::move(result), std::move(callback));
}

// Takes its arguments by value because it suspends while the reward is shown and uses them
// afterwards.
Task<> PurchaseService::OnPurchaseCompletedAsync(std::string productId, std::shared_ptr<const Product> product,
                                                 std::shared_ptr<const ProcessVirtualPurchaseResponse> result,
                                                 PurchaseCallback callback) {
    std::string line = "Product ";
    line += productId;
    line += " purchase completed";
    _log.Info(line);

    const auto& analytics = AnalyticsService();
    AnalyticsProperties completed;
    completed.insert_or_assign(AnalyticsDataKeys::ProductId, AnalyticsValue(productId));
    completed.insert_or_assign(AnalyticsDataKeys::PurchaseId, AnalyticsValue());
    completed.insert_or_assign(AnalyticsDataKeys::GameState, AnalyticsValue());
    AnalyticsTools::AddTransactionToAnalytics(completed, product.get());
    // Price and reward are added to this event alone; the started and failed events carry only the
    // transaction.
    AnalyticsTools::AddPriceToAnalytics(completed, product.get());
    AnalyticsTools::AddToAnalytics(completed, product->Reward());
    analytics->SendEvent(AnalyticsEventNames::PurchaseCompleted, completed);
    RemovePurchaseId();

    // The reward's dialog flies the change in under a hold of the HUD, released when it is gone.
    std::shared_ptr<const Reward::IRewardData> reward(product, product->Reward());
    // The reward pointer shares ownership of the product, so the product stays alive as long as
    // the reward is in use. The lambda likewise holds its own copies of the reply and the id, and
    // adopts the server's balance and bag when the reward service calls it.
    auto present = _rewardService->PresentRewardAsync(reward, [this, analytics, result, productId] {
        _rewardService->CollectRewards(*result);
        analytics->Stats().insert_or_assign(Balance::BalanceService::ProductIdStatKey, AnalyticsValue(productId));
    });
    // The price is already taken at this point, so a presentation that fails is only logged and
    // one that is cancelled passes silently; both still report Completed.
    auto shown = co_await Outcome(present);
    if (shown.IsFaulted()) {
        _log.Exception(shown.Error());
    }
    Report(callback, PurchaseStatus::Completed);
}

// Lack of currency is an expected ending: it logs a warning, sends no failed event and opens its
// own dialog for the missing currency instead of the general error dialog.
void PurchaseService::OnVirtualPurchaseFailed(const std::string& productId, Balance::CurrencyType currencyType,
                                              const PurchaseCallback& callback) {
    std::string message = "Product ";
    message += productId;
    message += " purchase failed: Not enough currency: ";
    message += Balance::ToString(currencyType);
    _log.Warning(message);
    RemovePurchaseId();
    _dialogService->ShowDialog<Balance::NotEnoughCurrencyDialogView>(currencyType);
    Report(callback, PurchaseStatus::Failed);
}

// The product is null when the id was empty or unknown, so it must not be dereferenced here
// without a check.
void PurchaseService::OnPurchaseFailed(const std::string& productId, const Product* product,
                                       const std::string& message, const PurchaseCallback& callback) {
    std::string line = "Product ";
    line += productId;
    line += " purchase failed: ";
    line += message;
    _log.Error(line);
    AnalyticsProperties failed;
    failed.insert_or_assign(AnalyticsDataKeys::ProductId, AnalyticsValue(productId));
    failed.insert_or_assign(AnalyticsDataKeys::PurchaseId, AnalyticsValue());
    failed.insert_or_assign(AnalyticsDataKeys::Error, AnalyticsValue(message));
    failed.insert_or_assign(AnalyticsDataKeys::GameState, AnalyticsValue());
    AnalyticsTools::AddTransactionToAnalytics(failed, product);
    AnalyticsService()->SendEvent(AnalyticsEventNames::PurchaseFailed, failed);
    // Erased only after the failed event has been sent, so the id is still in the stats at that
    // moment.
    RemovePurchaseId();
    _dialogService->ShowErrorDialog(std::nullopt, std::nullopt, ErrorButtonText);
    Report(callback, PurchaseStatus::Failed);
}

void PurchaseService::RemovePurchaseId() {
    AnalyticsService()->Stats().erase(AnalyticsDataKeys::PurchaseId);
}

// Called last on each ending, after the purchase id is erased. A callback that starts the next
// purchase at once therefore keeps its new id, since nothing afterwards erases it.
void PurchaseService::Report(const PurchaseCallback& callback, PurchaseStatus status) {
    if (callback) {
        callback(status);
    }
}

} // namespace Quillmoor::Fablegrove::Purchase
