/*
 * Keeps a row of game cards in step with the model and turns a tap on one into a launch. Start
 * subscribes to the model and fills the cards once; after that DataChanged rebuilds the row, while
 * GameUpdated refreshes a single card. A tap runs from the card's GameSelected through
 * OnGameSelected to LaunchAsync, which awaits the service, then the animations, and finally hands
 * over to the orchestration service.
 */
#include "games/hub/GameScreenView.h"

#include "framework/common/animation/SkeletonAnimationExtensions.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tasks/Outcome.h"

#include <algorithm>

namespace Quillmoor::Fablegrove::Games {

using Fablegrove::Common::SkeletonAnimationExtensions;
using Platform::Tasks::Task;

namespace {
// A null component, or one that does not implement the animation interface, gives null, so callers
// pass the result on to the animation helpers without a check of their own.
Platform::Anim::IAnimationStateComponent* AnimationOf(Platform::Engine::Component* component) {
    return dynamic_cast<Platform::Anim::IAnimationStateComponent*>(component);
}
} // namespace

void GameScreenView::Init(std::shared_ptr<IGameModel> gameModel, std::shared_ptr<IGameService> gameService,
                          std::shared_ptr<Orchestration::IOrchestrationService> orchestrationService) {
    _gameModel = std::move(gameModel);
    _gameService = std::move(gameService);
    _orchestrationService = std::move(orchestrationService);
}

void GameScreenView::Start() {
    AView::Start();
    if (_gameModel) {
        _runtime.dataChanged = _gameModel->DataChanged.Subscribe([this] { UpdateState(); });
        _runtime.gameUpdated =
            _gameModel->GameUpdated.Subscribe([this](const std::string& gameId) { OnGameUpdated(gameId); });
    }
    // The model may have received its data before this view subscribed, in which case no event
    // would come to fill the cards.
    UpdateState();
}

void GameScreenView::OnDestroy() {
    _runtime.dataChanged.Dispose();
    _runtime.gameUpdated.Dispose();
    _runtime.selected.clear();
    AView::OnDestroy();
}

void GameScreenView::UpdateState() {
    const auto games = _gameModel ? _gameModel->Games() : std::nullopt;
    if (!games) {
        return;
    }
    // Sorting works on a copy and leaves the model's list alone. Priorities 2, 1, 1 put the second
    // and third games first, in that order, and then the first.
    auto ordered = *games;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a->Priority() < b->Priority(); });
    ValidateViewsCount(GameViews, static_cast<int>(ordered.size()));
    // The subscriptions of the last pass go before new ones are added, so the list holds one for
    // each card filled in this pass and does not grow with every update.
    _runtime.selected.clear();
    for (std::size_t i = 0; i < ordered.size() && i < GameViews.size(); ++i) {
        auto* card = GameViews[i].Get();
        if (!card) {
            continue;
        }
        card->SetData(ordered[i]);
        card->GetTransform().SetSiblingIndex(static_cast<int>(i));
        _runtime.selected.push_back(card->GameSelected.Subscribe(
            [this](std::shared_ptr<const IGame> game) { OnGameSelected(std::move(game)); }));
    }
}

void GameScreenView::OnGameUpdated(const std::string& gameId) {
    for (const auto& ref : GameViews) {
        auto* card = ref.Get();
        if (card && card->Game() && card->Game()->Id() == gameId) {
            card->UpdateState();
            return;
        }
    }
}

void GameScreenView::OnGameSelected(std::shared_ptr<const IGame> game) {
    Scope().Start(&GameScreenView::LaunchAsync, this, std::move(game)).Forget(GetLog());
}

Task<> GameScreenView::LaunchAsync(std::shared_ptr<const IGame> game) {
    // No second tap reaches a card while the launch waits for the server.
    SetInteractable(false);
    auto launch = Platform::Tasks::Try(&IGameService::TryLaunchGameAsync, _gameService.get(), std::move(game));
    const auto launched = co_await Platform::Tasks::Outcome(launch);
    if (!launched.IsSucceeded() || !launched.Value()) {
        // A refusal leaves the screen as it was.
        SetInteractable(true);
        launched.ThrowIfFailed();
        co_return;
    }
    // The animation waits below take this token, which ties them to the life of the view.
    const auto token = CancelOnDestroy();
    if (auto* tokenObject = AnimationToken.Get()) {
        tokenObject->GetGameObject().SetActive(true);
        auto fly = SkeletonAnimationExtensions::WaitForAnimation(AnimationOf(tokenObject), TokenFlyAnimation, token);
        co_await fly;
        tokenObject->GetGameObject().SetActive(false);
    }
    auto* machine = AnimationMachine.Get();
    auto go = SkeletonAnimationExtensions::WaitForAnimation(AnimationOf(machine), LoadingToGoAnimation, token);
    co_await go;
    SkeletonAnimationExtensions::PlayAnimation(AnimationOf(machine), GoIdleAnimation, true);
    _orchestrationService->LoadGame();
    // Input stays off through the animations as well as the server's reply, and comes back once
    // the game has been asked to load.
    SetInteractable(true);
}

void GameScreenView::SetInteractable(bool interactable) {
    if (auto* group = CanvasGroup.Get()) {
        group->SetInteractable(interactable);
    }
}

} // namespace Quillmoor::Fablegrove::Games
