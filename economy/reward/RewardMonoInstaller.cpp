/*
 * Registers the reward services and the generic dialog with the container. Both services are bound
 * as single instances, and RewardService takes the network service in its constructor. The dialog
 * is bound under the same address constant that RewardService::DialogAddress falls back to.
 */
#include "economy/reward/RewardMonoInstaller.h"

#include "economy/reward/GenericRewardDialogView.h"
#include "economy/reward/RewardNetworkService.h"
#include "economy/reward/RewardService.h"
#include "framework/analytics/IAnalyticsService.h"
#include "platform/di/DiContainer.h"
#include "presentation/dialogs/ContainerExtensions.h"

namespace Quillmoor::Fablegrove::Reward {

void RewardMonoInstaller::InstallProductionBindings() {
    Container().BindInterfacesAndSelfTo<RewardNetworkService>().AsSingle();
    Container().BindInterfacesAndSelfTo<RewardService>().AsSingle();
    Dialogs::ContainerExtensions::BindDialogAddress<GenericRewardDialogView>(Container(),
                                                                             RewardService::GenericRewardDialogAddress);
}

} // namespace Quillmoor::Fablegrove::Reward
