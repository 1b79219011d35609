#include "quests/tutorial/TutorialInstaller.h"

#include "framework/analytics/IAnalyticsService.h"
#include "platform/di/DiContainer.h"
#include "quests/tutorial/BlockerTutorialHandle.h"
#include "quests/tutorial/MergeItemsTutorialHandle.h"
#include "quests/tutorial/QuestCompleteTutorialHandle.h"

namespace Quillmoor::Fablegrove::Tutorial {

void TutorialInstaller::InstallProductionBindings() {
    Container().BindInterfacesAndSelfTo<TutorialService>().AsSingle().WithArguments(StepsConfig);
    // A merge completes the merge step before the quest step hears of it, so the quest step can show at once.
    Container().BindInterfacesTo<MergeItemsTutorialHandle>().AsSingle().NonLazy();
    Container().BindInterfacesTo<QuestCompleteTutorialHandle>().AsSingle().NonLazy();
    Container().BindInterfacesTo<BlockerTutorialHandle>().AsSingle().NonLazy();
}

} // namespace Quillmoor::Fablegrove::Tutorial
