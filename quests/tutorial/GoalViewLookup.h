#pragma once

#include "platform/engine/Transform.h"

#include <functional>
#include <string>

namespace Quillmoor::Fablegrove::Tutorial {

// Finds the card of the first goal on the quest panel that is not completed and wants the item: where the
// quest step's hand goes. None when no such card is on screen.
using GoalViewLookup = std::function<Platform::Engine::Transform*(const std::string& itemId)>;

// On the quest panels of the scenes, cards in the panel's order and goals in the quest's.
Platform::Engine::Transform* FindOpenGoalView(const std::string& itemId);

} // namespace Quillmoor::Fablegrove::Tutorial
