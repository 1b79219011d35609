/*
 * Offers a paid relaunch of the active game or a way back to the lobby. Start fills the button and
 * price from the service's active game, and a retry click goes through the guard in
 * OnButtonRetryClick to RetryAsync, which awaits the launch before it restarts the game. Both ways
 * out report an event, call the orchestration service and end in CloseOnce, whose flag also stops
 * later clicks.
 */
#include "games/hub/GameRetryDialogView.h"

#include "framework/analytics/AnalyticsDataKeys.h"
#include "framework/analytics/AnalyticsEventNames.h"
#include "framework/analytics/IAnalyticsService.h"
#include "platform/engine/GameObject.h"
#include "platform/tasks/Outcome.h"

namespace Quillmoor::Fablegrove::Games {

using Platform::Tasks::Task;

void GameRetryDialogView::Init(std::shared_ptr<IGameService> gameService,
                               std::shared_ptr<Orchestration::IOrchestrationService> orchestrationService) {
    _gameService = std::move(gameService);
    _orchestrationService = std::move(orchestrationService);
}

void GameRetryDialogView::Start() {
    DialogView::Start();
    const auto game = _gameService ? _gameService->ActiveGame() : nullptr;
    if (auto* button = ButtonRetry.Get()) {
        // Without an active game, or with a locked one, the button is hidden, since a launch would
        // be refused anyway.
        button->GetGameObject().SetActive(game && !game->IsLocked());
    }
    if (auto* price = PriceRetry.Get(); price && game && game->LaunchPrice()) {
        price->SetCurrencyValue(*game->LaunchPrice());
    }
}

void GameRetryDialogView::OnButtonRetryClick() {
    if (_runtime.isClosing || !IsInputActive()) {
        return;
    }
    Scope().Start(&GameRetryDialogView::RetryAsync, this).Forget(GetLog());
}

Task<> GameRetryDialogView::RetryAsync() {
    const auto game = _gameService ? _gameService->ActiveGame() : nullptr;
    if (!game) {
        co_return;
    }
    // No second relaunch while this one waits for the server.
    SetInputActive(false);
    auto launch = Platform::Tasks::Try(&IGameService::TryLaunchGameAsync, _gameService.get(), game);
    // Outcome keeps a failure as a value, so input is switched back on before ThrowIfFailed passes
    // the error to the log. A plain refusal takes the same branch and ends quietly.
    const auto launched = co_await Platform::Tasks::Outcome(launch);
    if (!launched.IsSucceeded() || !launched.Value()) {
        SetInputActive(true);
        launched.ThrowIfFailed();
        co_return;
    }
    SendEvent(Analytics::AnalyticsEventNames::CasualRetried);
    _orchestrationService->RestartGame();
    CloseOnce();
}

void GameRetryDialogView::OnButtonCloseClick() {
    if (_runtime.isClosing) {
        return;
    }
    // Sent before LoadMeta because SendEvent looks up the active game when called and drops the
    // event if there is none.
    SendEvent(Analytics::AnalyticsEventNames::CasualExited);
    _orchestrationService->LoadMeta();
    // Dialogs outlive the game's scene: this one goes with the game.
    CloseOnce();
}

void GameRetryDialogView::SendEvent(const char* name) const {
    const auto game = _gameService ? _gameService->ActiveGame() : nullptr;
    if (!AnalyticsService() || !game) {
        return;
    }
    Analytics::AnalyticsProperties properties;
    properties.insert_or_assign(Analytics::AnalyticsDataKeys::Casual, Analytics::AnalyticsValue(game->Id()));
    AnalyticsService()->SendEvent(name, properties);
}

void GameRetryDialogView::CloseOnce() {
    if (_runtime.isClosing) {
        return;
    }
    // Set before Close, so a call that arrives while the dialog is closing returns at the check
    // above.
    _runtime.isClosing = true;
    Close();
}

} // namespace Quillmoor::Fablegrove::Games
