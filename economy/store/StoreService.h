#pragma once

#include "economy/balance/BalanceService.h"
#include "economy/store/IStoreNetworkService.h"
#include "economy/store/IStoreService.h"
#include "economy/store/StoreModel.h"
#include "flow/purchase/IPurchaseService.h"
#include "framework/balance/CurrencyType.h"
#include "framework/common/bases/AService.h"
#include "framework/logging/Log.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "presentation/dialogs/IDialogHandle.h"
#include "presentation/dialogs/IDialogService.h"

#include <memory>

namespace Quillmoor::Fablegrove::Store {

class StoreDialogView;

// Loads the store's layout, opens and closes the store dialog, and answers a shortage of Energy, Token or
// Hard with the store (of Star or Dust with the shortage dialog).
class StoreService final : public Common::AService, public IStoreService {
public:
    using Interfaces = Platform::Di::Types<IStoreService, Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<StoreModel, IStoreNetworkService, Balance::BalanceService,
                                       Dialogs::IDialogService, Purchase::IPurchaseService>;

    static constexpr const char* StoreDialogAddress = "StoreDialog";

    StoreService(std::shared_ptr<StoreModel> model, std::shared_ptr<IStoreNetworkService> networkService,
                 std::shared_ptr<Balance::BalanceService> balanceService,
                 std::shared_ptr<Dialogs::IDialogService> dialogService,
                 std::shared_ptr<Purchase::IPurchaseService> purchaseService);

    void Initialize() override;
    void Dispose() override;

    // The layout into the model, the entries of each category in the reply's order; entries of a category
    // the reply does not list are dropped. A failure leaves the categories as they were.
    Platform::Tasks::Task<> GetDataAsync(Platform::Tasks::CancellationToken cancellationToken);

    void Open(StoreCategoryType category) override;
    void Close() override;

    bool IsOpen() const { return _dialogStore != nullptr; }

private:
    Platform::Tasks::Task<> GetDataCoreAsync(Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> OpenAsync(StoreCategoryType category);
    void OnNotEnoughCurrency(Balance::CurrencyType currencyType);

    Log _log;
    std::shared_ptr<Dialogs::IDialogHandleT<StoreDialogView>> _dialogStore;
    std::shared_ptr<StoreModel> _model;
    std::shared_ptr<IStoreNetworkService> _networkService;
    std::shared_ptr<Balance::BalanceService> _balanceService;
    std::shared_ptr<Dialogs::IDialogService> _dialogService;
    std::shared_ptr<Purchase::IPurchaseService> _purchaseService;
    Platform::Core::Subscription _notEnoughCurrency;
};

} // namespace Quillmoor::Fablegrove::Store
