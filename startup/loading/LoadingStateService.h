#pragma once

#include "flow/orchestration/AStateService.h"
#include "framework/logging/Log.h"
#include "platform/assets/AssetReference.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/tasks/Task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Books {
class IBookService;
}
namespace Quillmoor::Fablegrove::Builder {
class BuilderService;
}
namespace Quillmoor::Fablegrove::Games {
class GameService;
}
namespace Quillmoor::Fablegrove::Hud {
class HudService;
}
namespace Quillmoor::Fablegrove::Inventory {
class InventoryService;
}
namespace Quillmoor::Fablegrove::LocalNotification {
class LocalNotificationService;
}
namespace Quillmoor::Fablegrove::Purchase {
class PurchaseService;
}
namespace Quillmoor::Fablegrove::Store {
class StoreService;
}
namespace Quillmoor::Fablegrove::Swrve {
class SwrveService;
}
namespace Quillmoor::Fablegrove::User {
class IUserModel;
class UserService;
} // namespace Quillmoor::Fablegrove::User

namespace Quillmoor::Fablegrove::Loading {

// The state service of Loading: records the player in analytics and runs every module's load side by
// side, showing their weighted progress on the loading screen. When any load failed, after all have
// ended, "AppLoadFailed" names the first failure in table order and the loading fails with it (the state
// machine restarts; a load that was only cancelled restarts nothing).
class LoadingStateService final : public Orchestration::AStateService {
public:
    struct Config {
        // Whose dependencies are downloaded during the loading, one load of weight 1 each.
        std::vector<Platform::Assets::AssetReference> PreloadAssets;
    };

    // One module load: its name in the log, its weight, and what starts it.
    struct LoadingTask {
        std::string Tag;
        std::int32_t Progress = 1;
        std::function<Platform::Tasks::Task<>()> Start;
    };

    using Interfaces = Platform::Di::Types<Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<Platform::Di::Arg<Config>, Books::IBookService, Builder::BuilderService,
                                       Games::GameService, Hud::HudService, Inventory::InventoryService,
                                       LocalNotification::LocalNotificationService, Swrve::SwrveService,
                                       User::IUserModel, User::UserService, Purchase::PurchaseService,
                                       Store::StoreService>;

    static constexpr const char* PreloadAssetTag = "Preload asset ";

    LoadingStateService(Config config, std::shared_ptr<Books::IBookService> bookService,
                        std::shared_ptr<Builder::BuilderService> builderService,
                        std::shared_ptr<Games::GameService> gameService,
                        std::shared_ptr<Hud::HudService> hudService,
                        std::shared_ptr<Inventory::InventoryService> inventoryService,
                        std::shared_ptr<LocalNotification::LocalNotificationService> localNotificationService,
                        std::shared_ptr<Swrve::SwrveService> swrveService, std::shared_ptr<User::IUserModel> userModel,
                        std::shared_ptr<User::UserService> userService,
                        std::shared_ptr<Purchase::PurchaseService> purchaseService,
                        std::shared_ptr<Store::StoreService> storeService);

    void Initialize() override;

    Platform::Tasks::Task<> OnLoadingEntryAsync();
    Platform::Tasks::Task<> OnBootstrapRestartAsync();

    // The loads of one loading, in the order they start: the nine modules, then the preloads.
    std::vector<LoadingTask> ModuleLoads();
    // Starts every load at once and ends when all have ended; the progress goes to the loading screen as
    // each finishes. Fails, after "AppLoadFailed", with the first failure in the loads' order, or with the
    // first cancellation when loads were only cancelled.
    Platform::Tasks::Task<> RunLoadsAsync(std::vector<LoadingTask> loads);

    std::int32_t MaxProgress() const { return _maxProgress; }
    float Progress() const { return _progress; }

protected:
    bool IsValidState(Orchestration::State state) const override { return state == Orchestration::State::Loading; }

private:
    Platform::Tasks::Task<> LoadingAsync();
    Platform::Tasks::Task<> LoadModulesAsync(std::vector<LoadingTask> loads);
    Platform::Tasks::Task<> ExecuteAsync(LoadingTask load);
    Platform::Tasks::Task<> PreloadAssetAsync(std::string address);
    Platform::Tasks::Task<> LoadHudAsync();
    // The catalogue, then the store's layout started and not awaited (its failure is the store's own).
    Platform::Tasks::Task<> LoadStoreAsync();
    void OnLoadFinished(std::int32_t weight);
    void ReleaseTopHud();

    Log _log;
    Config _config;
    std::shared_ptr<Books::IBookService> _bookService;
    std::shared_ptr<Builder::BuilderService> _builderService;
    std::shared_ptr<Games::GameService> _gameService;
    std::shared_ptr<Hud::HudService> _hudService;
    std::shared_ptr<Inventory::InventoryService> _inventoryService;
    std::shared_ptr<LocalNotification::LocalNotificationService> _localNotificationService;
    std::shared_ptr<Swrve::SwrveService> _swrveService;
    std::shared_ptr<User::IUserModel> _userModel;
    std::shared_ptr<User::UserService> _userService;
    std::shared_ptr<Purchase::PurchaseService> _purchaseService;
    std::shared_ptr<Store::StoreService> _storeService;
    std::int32_t _maxProgress = 0;
    float _progress = 0.f;
    Platform::Core::Subscription _entrySubscription;
    Platform::Core::Subscription _restartSubscription;
    Platform::Core::Subscription _unsubscribeOnDispose;
};

} // namespace Quillmoor::Fablegrove::Loading
