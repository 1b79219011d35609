/*
 * Binds the analytics service under its interfaces as one shared instance, created eagerly instead
 * of on first request.
 */
#include "framework/analytics/AnalyticsMonoInstaller.h"

#include "framework/analytics/AnalyticsService.h"
#include "platform/di/DiContainer.h"

namespace Quillmoor::Fablegrove::Analytics {

void AnalyticsMonoInstaller::InstallBindings() {
    Container().BindInterfacesTo<AnalyticsService>().AsSingle().NonLazy();
}

} // namespace Quillmoor::Fablegrove::Analytics
