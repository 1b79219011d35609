#pragma once

#include "flow/orchestration/IOrchestrationService.h"
#include "games/common/IReadOnlyGameContainer.h"
#include "games/hub/GameBoosterView.h"
#include "games/hub/GameRewardListView.h"
#include "games/hub/IGameService.h"
#include "platform/core/Subscription.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/Task.h"
#include "presentation/dialogs/DialogView.h"
#include "presentation/dialogs/IDialogService.h"

#include <memory>
#include <vector>

namespace Quillmoor::Fablegrove::Games {

namespace Detail {
struct GameLostDialogRuntime {
    std::vector<Platform::Core::Subscription> selected;
    // A booster bought and not yet answered: further taps wait for it.
    bool isBuying = false;
    bool isClosing = false;
};
} // namespace Detail

// A lost level: the machine's boosters to go on with, and what is still to be won. Buying a booster closes
// it; closing it opens the retry dialog of an ordinary run, or ends a bonus level.
class GameLostDialogView final : public Platform::Engine::ComponentT<GameLostDialogView, Dialogs::DialogView> {
public:
    void Init(std::shared_ptr<Common::IReadOnlyGameContainer> gameContainer, std::shared_ptr<IGameService> gameService,
              std::shared_ptr<Dialogs::IDialogService> dialogService,
              std::shared_ptr<Orchestration::IOrchestrationService> orchestrationService);
    using InjectMethods = Platform::Di::Extend<Dialogs::DialogView::InjectMethods, &GameLostDialogView::Init>;

    // Set by whoever builds the template; the first booster view is copied for more.
    std::vector<Platform::Engine::Ref<GameBoosterView>> BoosterViews;
    Platform::Engine::Ref<GameRewardListView> Rewards;

    void OnBoosterSelected(std::shared_ptr<Common::IGameBooster> booster);
    void OnButtonCloseClick();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Tasks::Task<> BuyBoosterAsync(std::shared_ptr<Common::IGameBooster> booster);
    void CloseOnce();

    std::shared_ptr<Common::IReadOnlyGameContainer> _gameContainer;
    std::shared_ptr<IGameService> _gameService;
    std::shared_ptr<Dialogs::IDialogService> _dialogService;
    std::shared_ptr<Orchestration::IOrchestrationService> _orchestrationService;
    Platform::Engine::PerInstance<Detail::GameLostDialogRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Games
