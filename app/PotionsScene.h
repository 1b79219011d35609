#pragma once

namespace Fablegrove::App {

// The potions game's scene under its catalogue address, which the hub launches: the game registers with
// the hub, and its Back button leaves the game state.
inline constexpr const char* PotionsScene = "PotionsScene";
// The same game started by itself (the debug panel's "Games" / "Potions"), with the stand-alone game
// container; its Back button loads the lobby.
inline constexpr const char* PotionsStandAloneScene = "PotionsSceneStandAlone";

// Registers both scenes with the scene manager and the hub's one with the asset catalogue.
void RegisterPotionsScene();

} // namespace Fablegrove::App
