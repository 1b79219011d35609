/*
 * Binds the engagement library, its tracer and service, and the handles that report currency
 * events, all as singletons.
 */
#include "economy/swrve/SwrveMonoInstaller.h"

#include "economy/swrve/LowOnEnergySwrveHandle.h"
#include "economy/swrve/OutOfCurrencySwrveHandle.h"
#include "flow/swrve/SwrveAnalyticsTracer.h"
#include "flow/swrve/SwrveService.h"
#include "framework/analytics/IAnalyticsService.h"
#include "platform/core/Exceptions.h"
#include "platform/di/DiContainer.h"

namespace Quillmoor::Fablegrove::Swrve {

void SwrveMonoInstaller::InstallProductionBindings() {
    auto sdk = SdkTemplate ? SdkTemplate() : nullptr;
    // Checked before the first binding, so a missing template or an empty result stops the
    // installation with nothing bound here.
    if (!sdk) {
        throw Platform::Core::InvalidOperationException("The engagement installer has no library to bind");
    }
    Container().Bind<Platform::Engagement::IEngagementSdk>().FromInstance(std::move(sdk)).AsSingle();
    Container().BindInterfacesAndSelfTo<SwrveAnalyticsTracer>().AsSingle();
    Container().BindInterfacesAndSelfTo<SwrveService>().AsSingle();
    // The two handles are bound only to their lifecycle interfaces and work through subscriptions,
    // so NonLazy creates them without waiting for a request.
    Container().BindInterfacesTo<OutOfCurrencySwrveHandle>().AsSingle().NonLazy();
    Container().BindInterfacesTo<LowOnEnergySwrveHandle>().AsSingle().NonLazy();
}

} // namespace Quillmoor::Fablegrove::Swrve
