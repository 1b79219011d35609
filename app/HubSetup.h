#pragma once

#include <memory>

namespace Platform::Engine {
class GameObject;
}

namespace Fablegrove::App {

// The mini-games hub's templates under their addresses: the result dialogs "GameRewardDialog",
// "GameLostDialog" and "GameRetryDialog", the games' icons and the boosters' icons, each known to the asset
// catalogue, which is where the games' catalogue entries find them.
void RegisterHubTemplates();
// The lobby's selection screen: a card per game, the token and the machine, and a button "Back" that the
// lobby wires to its way back.
std::shared_ptr<Platform::Engine::GameObject> BuildGameSelectionScreen();
// On the project context's object: the hub's installer and, in production contexts, its debug options.
void AddHubToProjectContext(Platform::Engine::GameObject& projectContext, Platform::Engine::GameObject& debug);
// Along the top of a game's scene launched by the hub: what the level being played pays.
void AddGamePanel(Platform::Engine::GameObject& canvas);

} // namespace Fablegrove::App
