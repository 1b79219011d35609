#pragma once

namespace Fablegrove::App {

// Registers the placeholder art in the asset catalogue, the project context template and the scenes with
// the current engine.
void RegisterTemplatesAndScenes();
// The placeholder art under its "art/..." addresses.
void RegisterArt();

// Scene names.
inline constexpr const char* StartScene = "Start";
inline constexpr const char* MainScene = "Main";

} // namespace Fablegrove::App
