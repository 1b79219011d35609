/*
 * Binds the service and its two handles as single instances; the service takes its handles as a
 * list of the handle interface, so a new action needs its handle bound here too.
 */
#include "flow/deeplink/DeeplinkInstaller.h"

#include "flow/deeplink/DeeplinkService.h"
#include "flow/deeplink/PurchaseDeeplinkHandle.h"
#include "flow/deeplink/RewardDeeplinkHandle.h"
#include "framework/analytics/IAnalyticsService.h"
#include "platform/di/DiContainer.h"

namespace Quillmoor::Fablegrove::Deeplink {

void DeeplinkInstaller::InstallProductionBindings() {
    Container().BindInterfacesAndSelfTo<DeeplinkService>().AsSingle();
    Container().BindInterfacesTo<PurchaseDeeplinkHandle>().AsSingle();
    Container().BindInterfacesTo<RewardDeeplinkHandle>().AsSingle();
}

} // namespace Quillmoor::Fablegrove::Deeplink
