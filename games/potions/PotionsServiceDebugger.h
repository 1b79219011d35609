#pragma once

#include "framework/debugtools/AServiceMonoDebugger.h"
#include "games/potions/PotionsModel.h"
#include "games/potions/PotionsService.h"
#include "platform/engine/Component.h"

#include <string>

namespace Quillmoor::Fablegrove::Games::Potions {

// Drives the potions game by hand: a new run, the boosters (charged like the buttons), a level ended at
// once either way, and the next level.
class PotionsServiceDebugger final
    : public Platform::Engine::ComponentT<PotionsServiceDebugger,
                                          DebugTools::AServiceMonoDebugger<PotionsService, PotionsModel>> {
public:
    std::string OptionCategory() const override { return "Potions"; }

    void LoadGameConfig();
    void AddFlask();
    void UndoAction();
    void RestartLevel();
    void LoseLevel();
    void WinLevel();
    void LoadNextLevel();

protected:
    void Start() override;
};

} // namespace Quillmoor::Fablegrove::Games::Potions
