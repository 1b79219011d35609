#pragma once

#include <cstdint>

namespace Quillmoor::Fablegrove::Games::Potions {

// The potions game's commands, as its views give them.
class IPotionsService {
public:
    virtual ~IPotionsService() = default;

    // Pours the source's whole top group when the rules allow it; false, and nothing changes, otherwise.
    virtual bool TryPourPotion(std::int32_t fromIndex, std::int32_t toIndex) = 0;
    // Ask the game container for a booster; it settles the cost and applies it only when that succeeds.
    virtual void UndoAction() = 0;
    virtual void AddFlask() = 0;
    virtual void RestartLevel() = 0;
    // Ends the level when it is won or lost (won is asked first).
    virtual void CheckLevelWonOrLost() = 0;
};

} // namespace Quillmoor::Fablegrove::Games::Potions
