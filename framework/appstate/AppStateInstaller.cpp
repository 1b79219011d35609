/*
 * Binds one modal-state service per container, under its own type and its interfaces, so its users
 * share a single reference count.
 */
#include "framework/appstate/AppStateInstaller.h"

#include "framework/analytics/IAnalyticsService.h"
#include "framework/appstate/AppStateService.h"
#include "platform/di/DiContainer.h"

namespace Quillmoor::Fablegrove::AppState {

void AppStateInstaller::InstallBindings(Platform::Di::DiContainer& container) {
    container.BindInterfacesAndSelfTo<AppStateService>().AsSingle();
}

} // namespace Quillmoor::Fablegrove::AppState
