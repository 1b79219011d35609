#include "app/StandInsMonoInstaller.h"

#include "board/merge/MergeModel.h"
#include "board/merge/MergeServiceHolder.h"
#include "framework/analytics/IAnalyticsService.h"
#include "platform/di/DiContainer.h"
#include "economy/balance/BalanceModel.h"
#include "economy/inventory/InventoryModel.h"
#include "quests/quest/QuestRewardStandIn.h"

namespace Fablegrove::App {

using namespace Quillmoor::Fablegrove;

void StandInsMonoInstaller::InstallProductionBindings() {
    Container().BindInterfacesAndSelfTo<Merge::MergeModel>().AsSingle();
    Container().BindInterfacesAndSelfTo<Merge::MergeServiceHolder>().AsSingle();
    Container().BindInterfacesTo<Quest::QuestRewardStandIn>().AsSingle();
}

} // namespace Fablegrove::App
