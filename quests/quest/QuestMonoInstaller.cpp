/*
 * Binds the quest classes as single instances. The model and the service can also be resolved by
 * their own class, the network service only through its interfaces.
 */
#include "quests/quest/QuestMonoInstaller.h"

#include "framework/analytics/IAnalyticsService.h"
#include "platform/di/DiContainer.h"
#include "quests/quest/QuestModel.h"
#include "quests/quest/QuestNetworkService.h"
#include "quests/quest/QuestService.h"

namespace Quillmoor::Fablegrove::Quest {

void QuestMonoInstaller::InstallProductionBindings() {
    Container().BindInterfacesTo<QuestNetworkService>().AsSingle();
    Container().BindInterfacesAndSelfTo<QuestModel>().AsSingle();
    Container().BindInterfacesAndSelfTo<QuestService>().AsSingle();
}

} // namespace Quillmoor::Fablegrove::Quest
