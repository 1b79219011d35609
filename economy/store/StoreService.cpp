/*
 * Fetches the store's layout, groups its entries by category and hands them to the model, and
 * controls the single store dialog. Open requests come from callers and from the balance service's
 * shortage signal, and both take the same path through OpenAsync. _dialogStore marks the dialog as
 * open: it is set when the dialog is shown, read by Close, and cleared once the dialog is gone.
 */
#include "economy/store/StoreService.h"

#include "economy/balance/NotEnoughCurrencyDialogView.h"
#include "economy/store/StoreDialogView.h"
#include "framework/logging/LogManager.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/WhenAll.h"

#include <utility>

namespace Quillmoor::Fablegrove::Store {

using Balance::CurrencyType;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

StoreService::StoreService(std::shared_ptr<StoreModel> model, std::shared_ptr<IStoreNetworkService> networkService,
                           std::shared_ptr<Balance::BalanceService> balanceService,
                           std::shared_ptr<Dialogs::IDialogService> dialogService,
                           std::shared_ptr<Purchase::IPurchaseService> purchaseService)
    : _log(LogManager::GetLogger(LogChannels::Store)), _model(std::move(model)),
      _networkService(std::move(networkService)), _balanceService(std::move(balanceService)),
      _dialogService(std::move(dialogService)), _purchaseService(std::move(purchaseService)) {}

void StoreService::Initialize() {
    AService::Initialize();
    // The callback captures this service, so Dispose ends the subscription before the base class
    // is disposed.
    _notEnoughCurrency =
        _balanceService->NotEnoughCurrency.Subscribe([this](CurrencyType type) { OnNotEnoughCurrency(type); });
}

void StoreService::Dispose() {
    _notEnoughCurrency.Dispose();
    AService::Dispose();
}

Task<> StoreService::GetDataAsync(CancellationToken cancellationToken) {
    return Scope().Start(&StoreService::GetDataCoreAsync, this, std::move(cancellationToken));
}

Task<> StoreService::GetDataCoreAsync(CancellationToken cancellationToken) {
    auto request = _networkService->GetDataAsync(std::move(cancellationToken));
    // A failure here leaves the coroutine before SetData, which is why the model keeps its earlier
    // categories.
    auto reply = co_await request;
    for (const auto& category : reply.Categories) {
        if (!category) {
            continue;
        }
        // Each category scans the whole reply, which keeps the entries in reply order: Energy,
        // Hard, Energy gives the Energy category the first and third. Two categories of the same
        // type would share the same entry records.
        std::vector<std::shared_ptr<StoreItem>> items;
        for (const auto& item : reply.Items) {
            if (item && item->Category() == category->Type()) {
                items.push_back(item);
            }
        }
        category->SetItems(std::move(items));
    }
    // This comes after the grouping because SetData links products through each category's
    // entries.
    _model->SetData(std::move(reply.Categories));
}

void StoreService::Open(StoreCategoryType category) {
    // The caller does not wait for the dialog; the task runs in the service's scope and is given
    // the log.
    Scope().Start(&StoreService::OpenAsync, this, category).Forget(_log);
}

Task<> StoreService::OpenAsync(StoreCategoryType category) {
    const auto status = _purchaseService->Status();
    if (status != Purchase::PurchaseServiceStatus::Ready) {
        std::string message = "Purchase service is not ready: status=";
        message += Platform::Json::EnumToString(status);
        _log.Warning(message);
        co_return;
    }
    // A request made while the dialog is open is ignored, even if it names the other category.
    if (_dialogStore) {
        co_return;
    }
    _dialogStore = _dialogService->ShowDialog<StoreDialogView>(category);
    if (!_dialogStore) {
        co_return;
    }
    // The coroutine stays here for as long as the dialog lives, or until CancelWithService cancels
    // the wait. Clearing the handle afterwards is what lets the next Open show a dialog.
    auto disposed = Platform::Tasks::WhenCompletedOrCanceled(_dialogStore->WaitForDisposeAsync(), CancelWithService());
    co_await Platform::Tasks::Outcome(disposed);
    _dialogStore = nullptr;
}

void StoreService::Close() {
    if (auto* view = _dialogStore ? _dialogStore->Instance() : nullptr) {
        view->Close();
    }
}

void StoreService::OnNotEnoughCurrency(CurrencyType currencyType) {
    switch (currencyType) {
    case CurrencyType::Energy:
    // Token has no category of its own, so its shortage opens the Energy one.
    case CurrencyType::Token:
        Open(StoreCategoryType::Energy);
        return;
    case CurrencyType::Hard:
        Open(StoreCategoryType::Hard);
        return;
    default:
        _dialogService->ShowDialog<Balance::NotEnoughCurrencyDialogView>(currencyType);
        return;
    }
}

} // namespace Quillmoor::Fablegrove::Store
