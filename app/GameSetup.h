#pragma once

#include <memory>
#include <string>

namespace Platform::Assets {
struct TextAsset;
}

namespace Fablegrove::App {

// Registers the placeholder art in the asset catalogue, the project context template and the scenes with
// the current engine.
void RegisterTemplatesAndScenes();
// The placeholder art under its "art/..." addresses.
void RegisterArt();
// A text file shipped under the assets folder, read at once; none when it is missing (a warning when it was
// expected) or cannot be read.
std::shared_ptr<const Platform::Assets::TextAsset> ShippedText(const std::string& path, bool expected);

// Scene names: the game starts in the first and goes on to the main scene; the test scenes show the screens'
// art and controls by themselves.
inline constexpr const char* StartScene = "Start";
inline constexpr const char* MainScene = "Main";
inline constexpr const char* TestStartScene = "TestStart";
inline constexpr const char* TestLobbyScene = "TestLobby";

// The lobby's screens, and the board's screen the server's active book names.
inline constexpr const char* BuilderScreenAddress = "Screens/Builder";
inline constexpr const char* GameScreenAddress = "Screens/Games";
inline constexpr const char* SettingsScreenAddress = "Screens/Settings";
inline constexpr const char* MergeScreenAddress = "Screens/Merge";

} // namespace Fablegrove::App
