/*
 * Binds the loading state service as a single instance and hands it the Config held by this
 * installer.
 */
#include "startup/loading/LoadingMonoInstaller.h"

#include "platform/di/DiContainer.h"
#include "builder/builder/BuilderService.h"
#include "economy/hud/HudService.h"
#include "economy/inventory/InventoryService.h"
#include "economy/purchase/PurchaseService.h"
#include "economy/store/StoreService.h"
#include "flow/localnotification/LocalNotificationService.h"
#include "flow/swrve/SwrveService.h"
#include "flow/user/IUserModel.h"
#include "flow/user/UserService.h"
#include "games/hub/GameService.h"
#include "framework/analytics/IAnalyticsService.h"
#include "quests/books/IBookService.h"

namespace Quillmoor::Fablegrove::Loading {

void LoadingMonoInstaller::InstallProductionBindings() {
    // The service is bound under its interfaces only, so it cannot be resolved by its class.
    // WithArguments supplies the Config the constructor takes first.
    Container().BindInterfacesTo<LoadingStateService>().AsSingle().WithArguments(Config);
}

} // namespace Quillmoor::Fablegrove::Loading
