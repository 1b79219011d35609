/*
 * Registers one shared SettingsService, so a request by interface and one by class reach the same
 * object.
 */
#include "flow/settings/SettingsInstaller.h"

#include "flow/settings/SettingsService.h"
#include "framework/analytics/IAnalyticsService.h"
#include "platform/di/DiContainer.h"

namespace Quillmoor::Fablegrove::Settings {

void SettingsInstaller::InstallProductionBindings() {
    Container().BindInterfacesAndSelfTo<SettingsService>().AsSingle();
}

} // namespace Quillmoor::Fablegrove::Settings
