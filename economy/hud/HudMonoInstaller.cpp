#include "economy/hud/HudMonoInstaller.h"

#include "economy/hud/HudModel.h"
#include "economy/hud/MockHudNetworkService.h"
#include "flow/network/MockConfigBinding.h"
#include "framework/analytics/IAnalyticsService.h"
#include "platform/di/DiContainer.h"

namespace Quillmoor::Fablegrove::Hud {

void HudMonoInstaller::InstallProductionBindings() {
    auto& container = Container();
    container.BindInterfacesTo<MockHudNetworkService>().AsSingle();
    // Without a document the source logs that it has none, and the HUD's load fails on it.
    if (HudConfigJson) {
        Network::BindMockConfigJson<MockHudNetworkService>(container, HudConfigJson);
    }
    container.BindInterfacesAndSelfTo<HudModel>().AsSingle();
    container.BindInterfacesAndSelfTo<HudService>().AsSingle().WithArguments(HudServiceConfig);
}

} // namespace Quillmoor::Fablegrove::Hud
