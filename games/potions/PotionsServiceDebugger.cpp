/*
 * Registers seven debug actions at start-up and passes each on to the service or the model. The
 * booster actions take the service's usual route through the game container, while LoadNextLevel
 * goes straight to the model and reports no result.
 */
#include "games/potions/PotionsServiceDebugger.h"

namespace Quillmoor::Fablegrove::Games::Potions {

void PotionsServiceDebugger::Start() {
    AServiceMonoDebugger::Start();
    FG_DEBUG_ACTION(&PotionsServiceDebugger::LoadGameConfig);
    FG_DEBUG_ACTION(&PotionsServiceDebugger::AddFlask);
    FG_DEBUG_ACTION(&PotionsServiceDebugger::UndoAction);
    FG_DEBUG_ACTION(&PotionsServiceDebugger::RestartLevel);
    FG_DEBUG_ACTION(&PotionsServiceDebugger::LoseLevel);
    FG_DEBUG_ACTION(&PotionsServiceDebugger::WinLevel);
    FG_DEBUG_ACTION(&PotionsServiceDebugger::LoadNextLevel);
}

void PotionsServiceDebugger::LoadGameConfig() {
    // Without a service the action does nothing; the handlers below follow the same rule.
    if (Service()) {
        Service()->LoadGameConfig();
    }
}

void PotionsServiceDebugger::AddFlask() {
    if (Service()) {
        Service()->AddFlask();
    }
}

void PotionsServiceDebugger::UndoAction() {
    if (Service()) {
        Service()->UndoAction();
    }
}

void PotionsServiceDebugger::RestartLevel() {
    if (Service()) {
        Service()->RestartLevel();
    }
}

void PotionsServiceDebugger::LoseLevel() {
    if (Service()) {
        Service()->LoseLevel();
    }
}

void PotionsServiceDebugger::WinLevel() {
    if (Service()) {
        Service()->WinLevel();
    }
}

void PotionsServiceDebugger::LoadNextLevel() {
    // On the run's last level the model stays where it is.
    if (Model()) {
        Model()->LoadNextLevel();
    }
}

} // namespace Quillmoor::Fablegrove::Games::Potions
