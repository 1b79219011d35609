/*
 * Registers the hub's services and model as single instances with the container, then ties each of
 * the three dialog views to its address.
 */
#include "games/hub/GameMonoInstaller.h"

#include "games/hub/GameLostDialogView.h"
#include "games/hub/GameModel.h"
#include "games/hub/GameNetworkService.h"
#include "games/hub/GameRetryDialogView.h"
#include "games/hub/GameRewardDialogView.h"
#include "games/hub/GameService.h"
#include "games/hub/GameStateService.h"
#include "platform/di/DiContainer.h"
#include "presentation/dialogs/ContainerExtensions.h"

namespace Quillmoor::Fablegrove::Games {

void GameMonoInstaller::InstallProductionBindings() {
    auto& container = Container();
    container.BindInterfacesTo<GameStateService>().AsSingle();
    container.BindInterfacesTo<GameNetworkService>().AsSingle();
    // Bound under its own type as well, so code that injects GameModel reaches SetData and
    // UpdateGameState on the same instance that serves IGameModel.
    container.BindInterfacesAndSelfTo<GameModel>().AsSingle();
    container.BindInterfacesAndSelfTo<GameService>().AsSingle();
    // The addresses are constants of GameService; a dialog given a new address there follows it
    // here without a change.
    Dialogs::ContainerExtensions::BindDialogAddress<GameRewardDialogView>(container, GameService::RewardDialogAddress);
    Dialogs::ContainerExtensions::BindDialogAddress<GameLostDialogView>(container, GameService::LostDialogAddress);
    Dialogs::ContainerExtensions::BindDialogAddress<GameRetryDialogView>(container, GameService::RetryDialogAddress);
}

} // namespace Quillmoor::Fablegrove::Games
