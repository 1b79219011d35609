#pragma once

namespace Platform::Engine {
class GameObject;
}

namespace Fablegrove::App {

// The templates of the tutorial's steps: a bubble with a short instruction (and an OK button for the steps
// the player completes by reading them), and for the board's merge and quest steps a hand that moves from
// the item to where it goes.
void RegisterTutorialTemplates();
// On the project context: the overlay the steps show on (above the HUD, under the dialogs), the tutorial
// with its step catalogue and the hints with the timings of assets/config/hints.json (production), the
// tutorial's stand-in that shows nothing elsewhere, and the "Tutorial" debug options.
void AddTutorialToProjectContext(Platform::Engine::GameObject& projectContext, Platform::Engine::GameObject& debug);

// The hints' timings, under the assets folder.
inline constexpr const char* HintSettingsPath = "config/hints.json";

} // namespace Fablegrove::App
