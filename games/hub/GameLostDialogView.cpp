/*
 * Runs the dialog of a lost level: Start shows the machine's boosters, and the player either picks
 * one or closes. A pick goes through the game container and closes the dialog only when it was
 * applied. The close button opens the retry dialog or, in a bonus level, calls LoadMeta. Init has
 * to run before Start, or no boosters are shown.
 */
#include "games/hub/GameLostDialogView.h"

#include "games/hub/GameRetryDialogView.h"
#include "platform/tasks/Outcome.h"

namespace Quillmoor::Fablegrove::Games {

using Platform::Tasks::Task;

void GameLostDialogView::Init(std::shared_ptr<Common::IReadOnlyGameContainer> gameContainer,
                              std::shared_ptr<IGameService> gameService,
                              std::shared_ptr<Dialogs::IDialogService> dialogService,
                              std::shared_ptr<Orchestration::IOrchestrationService> orchestrationService) {
    _gameContainer = std::move(gameContainer);
    _gameService = std::move(gameService);
    _dialogService = std::move(dialogService);
    _orchestrationService = std::move(orchestrationService);
}

void GameLostDialogView::Start() {
    DialogView::Start();
    const auto machine = _gameContainer ? _gameContainer->GameMachine() : nullptr;
    const auto boosters = machine ? machine->AvailableBoosters() : std::vector<std::shared_ptr<Common::IGameBooster>>{};
    ValidateViewsCount(BoosterViews, static_cast<int>(boosters.size()));
    _runtime.selected.clear();
    // Stops at the shorter list, so 3 boosters with 2 views would show the first two.
    for (std::size_t i = 0; i < boosters.size() && i < BoosterViews.size(); ++i) {
        if (auto* view = BoosterViews[i].Get()) {
            view->SetData(boosters[i]);
            // Held in the runtime so that OnDestroy can drop them; the handlers capture this.
            _runtime.selected.push_back(view->BoosterSelected.Subscribe(
                [this](std::shared_ptr<Common::IGameBooster> booster) { OnBoosterSelected(std::move(booster)); }));
        }
    }
    const auto game = _gameService ? _gameService->ActiveGame() : nullptr;
    auto* rewards = Rewards.Get();
    if (game && machine && rewards) {
        rewards->SetReward(game->GetExtendedReward(machine->Level(), _gameContainer->IsBonusLevel()));
    }
}

void GameLostDialogView::OnDestroy() {
    _runtime.selected.clear();
    DialogView::OnDestroy();
}

void GameLostDialogView::OnBoosterSelected(std::shared_ptr<Common::IGameBooster> booster) {
    // Ignores picks while a purchase is running or the dialog is closing, so two quick clicks
    // start one purchase.
    if (_runtime.isBuying || _runtime.isClosing || !_gameContainer) {
        return;
    }
    Scope().Start(&GameLostDialogView::BuyBoosterAsync, this, std::move(booster)).Forget(GetLog());
}

Task<> GameLostDialogView::BuyBoosterAsync(std::shared_ptr<Common::IGameBooster> booster) {
    _runtime.isBuying = true;
    auto apply = Platform::Tasks::Try(&Common::IReadOnlyGameContainer::TryApplyBoosterAsync, _gameContainer.get(),
                                      std::move(booster));
    // Awaited as an outcome so that a failure does not skip the next line. The flag is cleared
    // after success, refusal and failure alike, and only then is the failure rethrown; otherwise
    // one failed purchase would block every later pick.
    const auto applied = co_await Platform::Tasks::Outcome(apply);
    _runtime.isBuying = false;
    applied.ThrowIfFailed();
    // A refused use leaves the dialog open, so the player can pick again or close.
    if (applied.Value()) {
        // The machine has the booster: the level goes on.
        CloseOnce();
    }
}

void GameLostDialogView::OnButtonCloseClick() {
    if (_runtime.isClosing) {
        return;
    }
    if (_gameService && _gameService->IsBonusLevel()) {
        if (_orchestrationService) {
            _orchestrationService->LoadMeta();
        }
    } else if (_dialogService) {
        _dialogService->ShowDialog<GameRetryDialogView>();
    }
    // The hub's completion waits for this dialog to go.
    CloseOnce();
}

void GameLostDialogView::CloseOnce() {
    if (_runtime.isClosing) {
        return;
    }
    // Set before Close, so a call that comes back here while closing returns at the check above.
    _runtime.isClosing = true;
    Close();
}

} // namespace Quillmoor::Fablegrove::Games
