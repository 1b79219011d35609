#pragma once

namespace Fablegrove::App {

// Registers the project context template and the scenes with the current engine.
void RegisterTemplatesAndScenes();

// Scene names.
inline constexpr const char* StartScene = "Start";
inline constexpr const char* MainScene = "Main";

} // namespace Fablegrove::App
