/*
 * Binds a single ScreenLocationService under its interfaces and its own type, so callers asking
 * for either share the same anchors.
 */
#include "framework/screenlocation/ScreenLocationInstaller.h"

#include "framework/analytics/IAnalyticsService.h"
#include "framework/screenlocation/ScreenLocationService.h"
#include "platform/di/DiContainer.h"

namespace Quillmoor::Fablegrove::ScreenLocation {

void ScreenLocationInstaller::InstallProductionBindings() {
    Container().BindInterfacesAndSelfTo<ScreenLocationService>().AsSingle();
}

} // namespace Quillmoor::Fablegrove::ScreenLocation
