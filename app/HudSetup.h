#pragma once

namespace Platform::Engine {
class GameObject;
}

namespace Fablegrove::App {

// The HUD's templates under their addresses: the top HUD ("TopHud", a counter per currency), the bottom
// HUD ("BottomHud", the navigation bar) and the landing sparkle of flying currency ("HudLanding").
void RegisterHudTemplates();
// On the project context's object: the trail and HUD installers with the overlays their objects live on,
// and the HUD's debug options.
void AddHudToProjectContext(Platform::Engine::GameObject& projectContext, Platform::Engine::GameObject& debug);

// Where the HUD configuration document lies under the assets folder.
inline constexpr const char* HudConfigPath = "hud/HudConfig.json";

} // namespace Fablegrove::App
