/*
 * Registers the field keeper service with the container; NonLazy builds it even if nothing asks
 * for it, so its lifecycle starts regardless.
 */
#include "economy/fieldkeeper/FieldKeeperMonoInstaller.h"

#include "economy/fieldkeeper/FieldKeeperService.h"
#include "framework/analytics/IAnalyticsService.h"
#include "platform/di/DiContainer.h"

namespace Quillmoor::Fablegrove::FieldKeeper {

void FieldKeeperMonoInstaller::InstallBindings(Platform::Di::DiContainer& container) {
    container.BindInterfacesAndSelfTo<FieldKeeperService>().AsSingle().NonLazy();
}

} // namespace Quillmoor::Fablegrove::FieldKeeper
