/*
 * Turns button presses into level results for the game container and shows the current level
 * number. A win or a loss hands over a callback, and the label changes once that callback runs,
 * while a reset changes it directly. Both ways end in UpdateState, which also raises LevelLoaded.
 */
#include "games/test/TestGameView.h"

#include "platform/core/Console.h"
#include "platform/core/TypeName.h"
#include "platform/tasks/Waits.h"

#include <typeinfo>

namespace Quillmoor::Fablegrove::Games::Test {

void TestGameView::Init(std::shared_ptr<Common::IGameContainer> gameContainer) {
    _gameContainer = std::move(gameContainer);
    _gameContainer->RegisterGameMachine(std::static_pointer_cast<TestGameView>(shared_from_this()));
}

void TestGameView::OnButtonWinClick() {
    // The level moves on before the container is told, so the callback shows the next one: a win
    // on level 3 reports 3 and later raises LevelLoaded with 4.
    const auto finishedLevel = _level;
    _level = finishedLevel + 1;
    _gameContainer->CompleteLevel(true, finishedLevel, UpdateStateWhileAlive());
}

void TestGameView::OnButtonLoseClick() {
    _gameContainer->CompleteLevel(false, _level, UpdateStateWhileAlive());
}

void TestGameView::OnButtonResetClick() {
    _level = 1;
    UpdateState();
}

void TestGameView::ApplyBooster(const std::shared_ptr<Common::IGameBooster>& booster) {
    // Straight to the engine's console: the test game has no log channel of its own.
    if (dynamic_cast<const RestartBooster*>(booster.get())) {
        Platform::Core::Console::Log("Restart level");
        return;
    }
    // A null booster also fails the cast above, so it must be tested before typeid dereferences
    // it.
    std::string type = booster ? Platform::Core::TypeName(typeid(*booster)) : "none";
    Platform::Core::Console::Error("Not implemented apply booster type: " + type);
}

Platform::Tasks::Task<> TestGameView::RestartAsync() {
    return Platform::Tasks::Delay(1000);
}

std::vector<std::shared_ptr<Common::IGameBooster>> TestGameView::AvailableBoosters() const {
    return {std::make_shared<RestartBooster>()};
}

std::function<void()> TestGameView::UpdateStateWhileAlive() {
    // The hub calls back after its dialog has gone, which may be after this view.
    return [weak = weak_from_this()] {
        // The lock keeps the object in memory, but a destroyed component may still be held
        // elsewhere, hence the second check.
        const auto self = weak.lock();
        if (self && !self->IsDestroyed()) {
            static_cast<TestGameView&>(*self).UpdateState();
        }
    };
}

void TestGameView::UpdateState() {
    if (TextLevel) {
        std::string text = "Level ";
        text += std::to_string(_level);
        TextLevel->Value = std::move(text);
    }
    LevelLoaded.Raise(_level);
}

} // namespace Quillmoor::Fablegrove::Games::Test
