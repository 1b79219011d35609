/*
 * Fills one card from its game and keeps it current. SetData stores the game and calls
 * UpdateState, which sets the label, lock layer and button and, while unlock time is left,
 * subscribes Countdown to the one-second tick. Once the time has run out, Countdown calls
 * UpdateState again, which drops the tick and reads the lock state anew. A click raises
 * GameSelected with the stored game.
 */
#include "games/hub/GameView.h"

#include "framework/customtime/TimedExecution.h"
#include "platform/engine/Transform.h"

#include <cstdio>

namespace Quillmoor::Fablegrove::Games {

namespace {

Platform::Core::TimeSpan TimeLeft(const IGame& game) {
    const auto& end = game.TempUnlockEnd();
    return end ? end->TimeLeft() : Platform::Core::TimeSpan::Zero;
}

} // namespace

std::string GameView::CountdownText(Platform::Core::TimeSpan left) {
    std::string text;
    if (left.Days() > 0) {
        text += std::to_string(left.Days());
        text += "d ";
    }
    char clock[16];
    // The clock shows what remains after whole days, so 49 hours and 5 minutes give "2d 01:05:00".
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", left.Hours(), left.Minutes(), left.Seconds());
    text += clock;
    return text;
}

void GameView::Start() {
    IconView::Start();
    if (auto* button = Button.Get()) {
        _runtime.clicked = button->OnClick.Subscribe([this] { OnButtonClick(); });
    }
}

void GameView::OnDestroy() {
    _runtime.clicked.Dispose();
    _runtime.countdown.Dispose();
    IconView::OnDestroy();
}

void GameView::SetData(std::shared_ptr<const IGame> game) {
    // The icon key is read before the move below, which leaves the parameter empty.
    IconView::SetData(game ? game->IconAsset() : std::string());
    _runtime.game = std::move(game);
    UpdateState();
}

void GameView::UpdateState() {
    // Dropping the old tick first keeps repeated calls from stacking subscriptions, and ends the
    // countdown when no time is left.
    _runtime.countdown.Dispose();
    const auto& game = _runtime.game;
    if (!game) {
        return;
    }
    if (TimeLeft(*game) > Platform::Core::TimeSpan::Zero) {
        _runtime.countdown = CustomTime::TimedExecution::OneSecondTicked().Subscribe([this] { Countdown(); });
        Countdown();
    }
    auto* label = TextTempUnlock.Get();
    if (label && game->TempUnlockTries() > 0) {
        std::string text = TriesFormat;
        text += std::to_string(game->TempUnlockTries());
        label->Value = text;
    }
    if (label) {
        // Switching the parent hides the label together with its frame, so an outdated text needs
        // no clearing.
        if (auto* frame = label->GetTransform().Parent()) {
            frame->GetGameObject().SetActive(game->IsTempUnlocked());
        }
    }
    const bool locked = game->IsLocked();
    if (auto* layer = LayerLocked.Get()) {
        layer->SetActive(locked);
    }
    if (auto* button = Button.Get()) {
        button->SetInteractable(!locked);
    }
}

void GameView::Countdown() {
    const auto& game = _runtime.game;
    if (!game) {
        return;
    }
    const auto left = TimeLeft(*game);
    if (left <= Platform::Core::TimeSpan::Zero) {
        UpdateState();
        return;
    }
    if (auto* label = TextTempUnlock.Get()) {
        label->Value = CountdownText(left);
    }
}

void GameView::OnButtonClick() {
    GameSelected.Raise(_runtime.game);
}

} // namespace Quillmoor::Fablegrove::Games
