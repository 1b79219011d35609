#pragma once

#include "economy/balance/BalanceService.h"
#include "economy/purchase/IPurchaseNetworkService.h"
#include "economy/purchase/Product.h"
#include "economy/purchase/PurchaseModel.h"
#include "economy/reward/RewardService.h"
#include "flow/purchase/IPurchaseService.h"
#include "framework/balance/CurrencyType.h"
#include "framework/common/bases/AService.h"
#include "framework/logging/Log.h"
#include "platform/di/Types.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "presentation/dialogs/IDialogService.h"
#include "presentation/loadingscreen/ILoadingScreenService.h"

#include <memory>
#include <string>

namespace Quillmoor::Fablegrove::Purchase {

// Loads the product catalogue and sells its products for game currency: checks the balance, has the
// server process the purchase under the Transparent loading screen, takes the price off the local balance,
// adopts the server's balance and bag and shows the reward while the HUD holds its counters. Products paid
// in real money are not sold in this game.
class PurchaseService final : public Common::AService, public IPurchaseService {
public:
    using Interfaces = Platform::Di::Types<IPurchaseService, Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<PurchaseModel, IPurchaseNetworkService, Balance::BalanceService,
                                       Dialogs::IDialogService, LoadingScreen::ILoadingScreenService,
                                       Reward::RewardService>;

    static constexpr const char* EmptyProductIdError = "Empty product id";
    static constexpr const char* UnknownProductError = "Product does not exist";
    static constexpr const char* NativeProductError = "Native product is not available";
    static constexpr const char* RefusedError = "The server refused the purchase";
    static constexpr const char* ErrorButtonText = "Ok";
    static constexpr int PurchaseIdLength = 20;

    PurchaseService(std::shared_ptr<PurchaseModel> model, std::shared_ptr<IPurchaseNetworkService> networkService,
                    std::shared_ptr<Balance::BalanceService> balanceService,
                    std::shared_ptr<Dialogs::IDialogService> dialogService,
                    std::shared_ptr<LoadingScreen::ILoadingScreenService> loadingScreenService,
                    std::shared_ptr<Reward::RewardService> rewardService);

    PurchaseServiceStatus Status() const override { return _status; }

    // The loading's "Load store": the catalogue into the model, then Ready. Never fails: a cancellation
    // leaves the status as it was, any other failure is logged and makes it NotAvailable.
    Platform::Tasks::Task<> InitializeAsync(Platform::Tasks::CancellationToken cancellationToken);

    // Starts the purchase and returns; `callback`, when given, hears how this purchase ended.
    void PurchaseProduct(const std::string& productId, PurchaseCallback callback) override;

private:
    Platform::Tasks::Task<> InitializeCoreAsync(Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> VirtualPurchaseAsync(std::string productId, std::shared_ptr<const Product> product,
                                                 PurchaseCallback callback);
    Platform::Tasks::Task<> OnPurchaseCompletedAsync(std::string productId, std::shared_ptr<const Product> product,
                                                     std::shared_ptr<const ProcessVirtualPurchaseResponse> result,
                                                     PurchaseCallback callback);
    void OnVirtualPurchaseFailed(const std::string& productId, Balance::CurrencyType currencyType,
                                 const PurchaseCallback& callback);
    void OnPurchaseFailed(const std::string& productId, const Product* product, const std::string& message,
                          const PurchaseCallback& callback);
    void SetStatus(PurchaseServiceStatus status);
    void RemovePurchaseId();
    static void Report(const PurchaseCallback& callback, PurchaseStatus status);

    Log _log;
    PurchaseServiceStatus _status = PurchaseServiceStatus::Init;
    std::shared_ptr<PurchaseModel> _model;
    std::shared_ptr<IPurchaseNetworkService> _networkService;
    std::shared_ptr<Balance::BalanceService> _balanceService;
    std::shared_ptr<Dialogs::IDialogService> _dialogService;
    std::shared_ptr<LoadingScreen::ILoadingScreenService> _loadingScreenService;
    std::shared_ptr<Reward::RewardService> _rewardService;
};

} // namespace Quillmoor::Fablegrove::Purchase
