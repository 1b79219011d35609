#pragma once

#include "framework/common/bases/AProjectContextMonoInstaller.h"
#include "platform/engine/Component.h"

namespace Quillmoor::Fablegrove::Quest {

// Production contexts only: outside them the quests are not bound at all. The service stands on the board
// (MergeModel, IMergeService), the books' BookModel, the HUD, the balance, the operation log
// (IQuestScenarioService) and the reward service it grants rewards through (Reward::IRewardService, bound
// by the rewards).
class QuestMonoInstaller final
    : public Platform::Engine::ComponentT<QuestMonoInstaller, Common::AProjectContextMonoInstaller> {
protected:
    void InstallProductionBindings() override;
};

} // namespace Quillmoor::Fablegrove::Quest
