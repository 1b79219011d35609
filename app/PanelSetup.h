#pragma once

namespace Platform::Engine {
class GameObject;
}

namespace Fablegrove::App {

// On the project context's object: what the star and dust panels need that no feature binds yet (the
// tutorial, which shows nothing until its steps exist).
void AddPanelsToProjectContext(Platform::Engine::GameObject& projectContext);
// In the lobby placeholder, under the HUD: the star panel and the dust panel.
void AddLobbyPanels(Platform::Engine::GameObject& parent);

} // namespace Fablegrove::App
