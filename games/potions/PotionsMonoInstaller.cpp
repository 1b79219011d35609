/*
 * Wires the potions scene, binding the model and the service under their own types as well as
 * their interfaces, because the service injects the concrete PotionsModel rather than
 * IPotionsModel.
 */
#include "games/potions/PotionsMonoInstaller.h"

#include "flow/network/MockConfigBinding.h"
#include "framework/analytics/IAnalyticsService.h"
#include "games/potions/MockPotionsNetworkService.h"
#include "games/potions/PotionsModel.h"
#include "games/potions/PotionsService.h"
#include "platform/di/DiContainer.h"

namespace Quillmoor::Fablegrove::Games::Potions {

void PotionsMonoInstaller::InstallBindings() {
    auto& container = Container();
    container.BindInterfacesTo<MockPotionsNetworkService>().AsSingle();
    // Without a rules asset only this step is skipped; the model and the service are still bound.
    if (PotionsConfig) {
        Network::BindMockConfigJson<MockPotionsNetworkService>(container, PotionsConfig);
    }
    container.BindInterfacesAndSelfTo<PotionsModel>().AsSingle();
    container.BindInterfacesAndSelfTo<PotionsService>().AsSingle();
}

} // namespace Quillmoor::Fablegrove::Games::Potions
