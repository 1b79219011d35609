#pragma once

namespace Platform::Engine {
class GameObject;
}

namespace Fablegrove::App {

// The reward dialogs' templates under their addresses: "GenericRewardDialog" (a row of every currency and
// the reward's items), "EnergyRewardDialog" and "HardRewardDialog" (that one currency, large).
void RegisterRewardTemplates();
// On the project context's object: the bag's and the rewards' installers, with what they need of the board
// until the board is on the project context; the bag's panel on an overlay of its own (shown by the
// board's HUD mode, and by reward dialogs flying items into it); the debug options of both.
void AddRewardsToProjectContext(Platform::Engine::GameObject& projectContext, Platform::Engine::GameObject& debug);

} // namespace Fablegrove::App
