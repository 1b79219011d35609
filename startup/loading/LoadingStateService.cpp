/*
 * Runs the loading step of the startup. Initialize hooks the service to the orchestration's
 * loading entry and bootstrap restart; an entry leads to LoadingAsync, which sends the analytics
 * events, builds the table with ModuleLoads and passes it to RunLoadsAsync. LoadModulesAsync then
 * starts one ExecuteAsync per entry, and those that succeed add their weight to the shared
 * progress through OnLoadFinished. The progress fields belong to the service and not to a run, so
 * one run has to end before the next starts.
 */
#include "startup/loading/LoadingStateService.h"

#include "builder/builder/BuilderService.h"
#include "economy/hud/HudService.h"
#include "economy/inventory/InventoryService.h"
#include "economy/purchase/PurchaseService.h"
#include "economy/store/StoreService.h"
#include "flow/localnotification/LocalNotificationService.h"
#include "flow/swrve/SwrveService.h"
#include "flow/user/IUserModel.h"
#include "flow/user/UserService.h"
#include "framework/analytics/AnalyticsDataKeys.h"
#include "framework/analytics/AnalyticsEventNames.h"
#include "framework/analytics/IAnalyticsService.h"
#include "framework/common/extensions/ExpBackoffTools.h"
#include "framework/common/extensions/SystemInfoTools.h"
#include "framework/logging/LogManager.h"
#include "games/hub/GameService.h"
#include "platform/assets/Addressables.h"
#include "platform/core/Exceptions.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/Tasks.h"
#include "quests/books/IBookService.h"

namespace Quillmoor::Fablegrove::Loading {

using Analytics::AnalyticsDataKeys;
using Analytics::AnalyticsEventNames;
using Common::SystemInfoTools;
using Platform::Tasks::Outcome;
using Platform::Tasks::Task;

// The parameters stand in the order of the Inject list in the header; a new dependency has to be
// added to both, and to the fields.
LoadingStateService::LoadingStateService(Config config, std::shared_ptr<Books::IBookService> bookService,
                                         std::shared_ptr<Builder::BuilderService> builderService,
                                         std::shared_ptr<Games::GameService> gameService,
                                         std::shared_ptr<Hud::HudService> hudService,
                                         std::shared_ptr<Inventory::InventoryService> inventoryService,
                                         std::shared_ptr<LocalNotification::LocalNotificationService>
                                             localNotificationService,
                                         std::shared_ptr<Swrve::SwrveService> swrveService,
                                         std::shared_ptr<User::IUserModel> userModel,
                                         std::shared_ptr<User::UserService> userService,
                                         std::shared_ptr<Purchase::PurchaseService> purchaseService,
                                         std::shared_ptr<Store::StoreService> storeService)
    : _log(LogManager::GetLogger(LogChannels::Loading)), _config(std::move(config)),
      _bookService(std::move(bookService)), _builderService(std::move(builderService)),
      _gameService(std::move(gameService)), _hudService(std::move(hudService)),
      _inventoryService(std::move(inventoryService)), _localNotificationService(std::move(localNotificationService)),
      _swrveService(std::move(swrveService)), _userModel(std::move(userModel)), _userService(std::move(userService)),
      _purchaseService(std::move(purchaseService)), _storeService(std::move(storeService)) {}

void LoadingStateService::Initialize() {
    AStateService::Initialize();
    // The handlers capture a bare this, so both subscriptions have to end before the service does;
    // the callback registered below sees to that.
    _entrySubscription = OrchestrationService()->LoadingEntryAsync.Subscribe([this] { return OnLoadingEntryAsync(); });
    _restartSubscription =
        OrchestrationService()->BootstrapRestartAsync.Subscribe([this] { return OnBootstrapRestartAsync(); });
    // Runs when the service's token is cancelled, and gives up the top HUD as well, since no
    // restart would reach this service afterwards to release it.
    _unsubscribeOnDispose = CancelWithService().Register([this] {
        ReleaseTopHud();
        _entrySubscription.Dispose();
        _restartSubscription.Dispose();
    });
}

// The release happens within the call and the returned task is already complete, so the restart
// has nothing to wait for here.
Task<> LoadingStateService::OnBootstrapRestartAsync() {
    ReleaseTopHud();
    return Platform::Tasks::CompletedTask();
}

// The top HUD lives from the loading to the next restart; the loading makes it again.
void LoadingStateService::ReleaseTopHud() {
    if (_hudService) {
        _hudService->TryReleaseTopHud();
    }
}

// Only builds the table; no load runs until its Start is called. The module weights add up to 11
// (seven loads of 1, the HUD and the store with 2 each), so three preloads make the whole 14.
std::vector<LoadingStateService::LoadingTask> LoadingStateService::ModuleLoads() {
    std::vector<LoadingTask> loads = {
        {"Load games", 1, [this] { return _gameService->GetDataAsync(CancelWithService()); }},
        {"Load hud", 2, [this] { return Scope().Start(&LoadingStateService::LoadHudAsync, this); }},
        {"Load local notifications", 1, [this] { return _localNotificationService->GetDataAsync(); }},
        {"Load builder", 1, [this] { return _builderService->PreloadCurrentLocationAssetAsync(CancelWithService()); }},
        {"Load book", 1, [this] { return _bookService->PreloadBookAssetAsync(CancelWithService()); }},
        {"Load store", 2, [this] { return Scope().Start(&LoadingStateService::LoadStoreAsync, this); }},
        {"Identify swrve", 1, [this] { return _swrveService->IdentifyAsync(CancelWithService()); }},
        {"Load user profile", 1, [this] { return _userService->GetDataAsync(); }},
        {"Load inventory", 1, [this] { return _inventoryService->GetDataAsync(CancelWithService()); }},
    };
    for (const auto& asset : _config.PreloadAssets) {
        const auto address = asset.Address();
        // The address is captured by value because the loop's local is gone by the time Start
        // runs.
        loads.push_back({PreloadAssetTag + address, 1, [this, address] {
                             return Scope().Start(&LoadingStateService::PreloadAssetAsync, this, address);
                         }});
    }
    return loads;
}

Task<> LoadingStateService::LoadStoreAsync() {
    auto catalogue = _purchaseService->InitializeAsync(CancelWithService());
    // Awaiting the Outcome and not the task itself keeps a failed or cancelled catalogue from
    // throwing: the result is dropped, the store's data is still requested and the load counts as
    // finished.
    co_await Outcome(catalogue);
    // The store's weight of 2 is credited without waiting for this request, so the bar can be full
    // while it is still running.
    _storeService->GetDataAsync(CancelWithService()).Forget(_log);
}

Task<> LoadingStateService::OnLoadingEntryAsync() {
    return Scope().Start(&LoadingStateService::LoadingAsync, this);
}

Task<> LoadingStateService::LoadingAsync() {
    const auto& analytics = AnalyticsService();
    // Replaces the id an earlier loading left in the context; a player without an id is recorded
    // as an empty string.
    analytics->Context().insert_or_assign(AnalyticsDataKeys::UserId, _userModel->User().Id().value_or(""));
    Analytics::AnalyticsProperties user;
    user.insert_or_assign(AnalyticsDataKeys::DeviceModel, SystemInfoTools::DeviceModel());
    user.insert_or_assign(AnalyticsDataKeys::DeviceVendor, SystemInfoTools::DeviceVendor());
    user.insert_or_assign(AnalyticsDataKeys::ScreenResolution, SystemInfoTools::ScreenResolution());
    user.insert_or_assign(AnalyticsDataKeys::Language, SystemInfoTools::SystemLanguageISOCode());
    analytics->SendEvent(AnalyticsEventNames::User, user);
    // Both events go out before any load is started, so they precede an AppLoadFailed of the same
    // run.
    analytics->SendEvent(AnalyticsEventNames::AppLoading);
    auto modules = RunLoadsAsync(ModuleLoads());
    co_await modules;
}

Task<> LoadingStateService::RunLoadsAsync(std::vector<LoadingTask> loads) {
    return Scope().Start(&LoadingStateService::LoadModulesAsync, this, std::move(loads));
}

Task<> LoadingStateService::LoadModulesAsync(std::vector<LoadingTask> loads) {
    // The whole weight is known before the first load starts: a load that ends at once already counts
    // against it.
    _maxProgress = 0;
    for (const auto& load : loads) {
        _maxProgress += load.Progress;
    }
    // Without this reset a second loading would count on from the first: after a full 11, a load
    // of weight 1 would show 12 / 11.
    _progress = 0.f;
    std::vector<Task<>> running;
    running.reserve(loads.size());
    for (auto& load : loads) {
        // Moves the entry's tag and starter out of the table, so loads must not be read again
        // after this loop.
        running.push_back(Scope().Start(&LoadingStateService::ExecuteAsync, this, std::move(load)));
    }
    std::exception_ptr failure;
    std::exception_ptr cancellation;
    for (auto& task : running) {
        // The Outcome holds the error instead of throwing it, so one failed load does not end the
        // wait while others still run. Waiting in table order also makes the choice below
        // independent of which load failed first in time.
        const auto outcome = co_await Outcome(task);
        if (outcome.IsFaulted() && !failure) {
            failure = outcome.Error();
        } else if (outcome.IsCanceled() && !cancellation) {
            cancellation = outcome.Error();
        }
    }
    // A fault outranks a cancellation wherever it stands: with the book cancelled and the
    // inventory faulted, the inventory's error is the one reported and rethrown. A cancellation
    // alone takes the same path, event included.
    if (!failure) {
        failure = cancellation;
    }
    if (failure) {
        Analytics::AnalyticsProperties properties;
        properties.insert_or_assign(AnalyticsDataKeys::Error, Platform::Core::ExceptionMessage(failure));
        AnalyticsService()->SendEvent(AnalyticsEventNames::AppLoadFailed, properties);
        std::rethrow_exception(failure);
    }
}

Task<> LoadingStateService::ExecuteAsync(LoadingTask load) {
    _log.Info(load.Tag + " started");
    auto work = Platform::Tasks::Try(load.Start);
    // A failed load throws here, so its finish is not logged, its weight is not added and the bar
    // stays short of full.
    co_await work;
    _log.Info(load.Tag + " finished");
    OnLoadFinished(load.Progress);
}

void LoadingStateService::OnLoadFinished(std::int32_t weight) {
    _progress += static_cast<float>(weight);
    // Guards the division when the weights sum to zero. Without preloads, a HUD that finishes
    // first shows 2 / 11, about 0.18, and the last of nine successful loads brings it to 11 / 11.
    if (_maxProgress > 0) {
        LoadingScreenService()->SetProgress(_progress / static_cast<float>(_maxProgress));
    }
}

// The configuration with its icons, then, when it has loaded, the top HUD.
Task<> LoadingStateService::LoadHudAsync() {
    auto config = _hudService->LoadHudConfigAsync(CancelWithService());
    // A failed configuration throws here, and the top HUD is then not requested.
    co_await config;
    auto topHud = _hudService->LoadTopHudAsync(CancelWithService());
    co_await topHud;
}

Task<> LoadingStateService::PreloadAssetAsync(std::string address) {
    const auto token = CancelWithService();
    // Captures copies of the address and the token, so the function can be called again for each
    // retry without depending on this frame.
    std::function<Task<>()> download = [address, token] {
        return Platform::Assets::Addressables::DownloadDependenciesAsync(address, token);
    };
    auto retries = Common::ExpBackoffTools::RetryWithExpBackoffAsync(std::move(download),
                                                                     Common::ExpBackoffTools::MaxRetriesCount, token);
    const auto downloaded = co_await Outcome(retries);
    // A download that still fails after its retries is logged and goes no further: the loading
    // does not fail and the preload's weight still counts. A cancelled one ends the same way,
    // without the log entry.
    if (downloaded.IsFaulted()) {
        _log.Exception(downloaded.Error());
    }
}

} // namespace Quillmoor::Fablegrove::Loading
