#pragma once

#include "economy/hud/CurrencyValueView.h"
#include "flow/orchestration/IOrchestrationService.h"
#include "games/hub/IGameService.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/Task.h"
#include "platform/ui/Button.h"
#include "presentation/dialogs/DialogView.h"

#include <memory>

namespace Quillmoor::Fablegrove::Games {

namespace Detail {
struct GameRetryDialogRuntime {
    bool isClosing = false;
};
} // namespace Detail

// After a lost level of an ordinary run: play the game again for its launch price, or leave it.
class GameRetryDialogView final : public Platform::Engine::ComponentT<GameRetryDialogView, Dialogs::DialogView> {
public:
    void Init(std::shared_ptr<IGameService> gameService,
              std::shared_ptr<Orchestration::IOrchestrationService> orchestrationService);
    using InjectMethods = Platform::Di::Extend<Dialogs::DialogView::InjectMethods, &GameRetryDialogView::Init>;

    // Set by whoever builds the template.
    Platform::Engine::Ref<Platform::Ui::Button> ButtonRetry;
    Platform::Engine::Ref<Hud::CurrencyValueView> PriceRetry;

    // A paid relaunch; the dialog takes no input while it waits and stays open when it is refused.
    void OnButtonRetryClick();
    // "CasualExited", back to the lobby.
    void OnButtonCloseClick();

protected:
    void Start() override;

private:
    Platform::Tasks::Task<> RetryAsync();
    void SendEvent(const char* name) const;
    void CloseOnce();

    std::shared_ptr<IGameService> _gameService;
    std::shared_ptr<Orchestration::IOrchestrationService> _orchestrationService;
    Platform::Engine::PerInstance<Detail::GameRetryDialogRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Games
