#include "quests/tutorial/GoalViewLookup.h"

namespace Quillmoor::Fablegrove::Tutorial {

Platform::Engine::Transform* FindOpenGoalView(const std::string&) {
    return nullptr;
}

} // namespace Quillmoor::Fablegrove::Tutorial
