#pragma once

#include "economy/tutorial/TutorialService.h"
#include "framework/common/bases/AProjectContextMonoInstaller.h"
#include "platform/engine/Component.h"

namespace Quillmoor::Fablegrove::Tutorial {

// Production contexts only: the tutorial service with its step catalogue, and the board's three step rules
// (merge, quest, blocker, in this order), made with the container so that they listen from the start. The
// rules stand on the board, the books, the quests, the state machine and the dialogs.
class TutorialInstaller final : public Platform::Engine::ComponentT<TutorialInstaller, Common::AProjectContextMonoInstaller> {
public:
    TutorialService::Config StepsConfig;

protected:
    void InstallProductionBindings() override;
};

} // namespace Quillmoor::Fablegrove::Tutorial
