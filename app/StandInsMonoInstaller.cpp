#include "app/StandInsMonoInstaller.h"

#include "framework/analytics/IAnalyticsService.h"
#include "platform/di/DiContainer.h"
#include "economy/balance/BalanceModel.h"
#include "economy/inventory/InventoryModel.h"
#include "quests/quest/QuestRewardStandIn.h"

namespace Fablegrove::App {

using namespace Quillmoor::Fablegrove;

void StandInsMonoInstaller::InstallProductionBindings() {
    Container().BindInterfacesTo<Quest::QuestRewardStandIn>().AsSingle();
}

} // namespace Fablegrove::App
