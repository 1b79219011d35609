/*
 * Binds what it takes to send trails: the pool of token views, the factory that makes a handle per
 * trail, and the service that is built on that factory.
 */
#include "presentation/trails/TrailMonoInstaller.h"

#include "framework/analytics/IAnalyticsService.h"
#include "platform/di/DiContainer.h"
#include "platform/di/Factory.h"
#include "platform/di/MemoryPool.h"
#include "presentation/trails/TrailHandle.h"

namespace Quillmoor::Fablegrove::Trails {

void TrailMonoInstaller::InstallBindings() {
    auto& container = Container();
    Platform::Di::BindMonoMemoryPool<TrailItemView::Pool>(
        container,
        Platform::Di::MonoMemoryPoolSettings<TrailItemView>{TrailItemTemplate, TrailItemPoolRoot, InitialPoolSize});
    Platform::Di::BindFactory<TrailHandle, TrailConfig, TrailArgs, Platform::Tasks::CancellationToken>(container);
    // The service lists its Config as an Arg in Inject, so the config is passed here as an
    // argument and has no binding of its own.
    container.BindInterfacesTo<TrailService>().AsSingle().WithArguments(TrailServiceConfig);
}

} // namespace Quillmoor::Fablegrove::Trails
