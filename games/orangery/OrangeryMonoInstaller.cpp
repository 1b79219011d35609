#include "games/orangery/OrangeryMonoInstaller.h"

#include "flow/network/MockConfigBinding.h"
#include "framework/analytics/IAnalyticsService.h"
#include "games/orangery/MockOrangeryNetworkService.h"
#include "games/orangery/OrangeryModel.h"
#include "games/orangery/OrangeryService.h"
#include "platform/di/DiContainer.h"

namespace Quillmoor::Fablegrove::Games::Orangery {

void OrangeryMonoInstaller::InstallBindings() {
    Container().BindInterfacesTo<MockOrangeryNetworkService>().AsSingle();
    // Without rules the twin has none to hand out, and the service reports that the game cannot start.
    if (OrangeryConfig) {
        Network::BindMockConfigJson<MockOrangeryNetworkService>(Container(), OrangeryConfig);
    }
    Container().BindInterfacesAndSelfTo<OrangeryModel>().AsSingle();
    Container().BindInterfacesAndSelfTo<OrangeryService>().AsSingle();
}

} // namespace Quillmoor::Fablegrove::Games::Orangery
