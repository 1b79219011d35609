/*
 * Binds the log-in service and the state service that drives it, each as a single instance.
 */
#include "startup/login/LogInMonoInstaller.h"

#include "platform/di/DiContainer.h"
#include "board/merge/MergeModel.h"
#include "board/scenario/IScenarioService.h"
#include "builder/builder/BuilderService.h"
#include "economy/balance/BalanceModel.h"
#include "flow/deeplink/IDeeplinkHandle.h"
#include "flow/network/ApiRequestService.h"
#include "flow/swrve/SwrveService.h"
#include "flow/user/UserModel.h"
#include "flow/user/UserService.h"
#include "framework/analytics/IAnalyticsService.h"
#include "quests/books/IBookService.h"
#include "startup/login/LogInService.h"
#include "startup/login/LogInStateService.h"

namespace Quillmoor::Fablegrove::LogIn {

void LogInMonoInstaller::InstallProductionBindings() {
    // Bound under its own class too, because LogInStateService asks for the concrete LogInService.
    Container().BindInterfacesAndSelfTo<LogInService>().AsSingle();
    // Interfaces are enough here: it does its work from the subscription made in Initialize.
    Container().BindInterfacesTo<LogInStateService>().AsSingle();
}

} // namespace Quillmoor::Fablegrove::LogIn
