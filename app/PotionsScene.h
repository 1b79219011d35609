#pragma once

namespace Fablegrove::App {

// The potions game's scene under its catalogue address: a scene started by itself, with the stand-alone
// game container, until the games hub launches it.
inline constexpr const char* PotionsScene = "PotionsScene";

// Registers the scene with the scene manager and the asset catalogue.
void RegisterPotionsScene();

} // namespace Fablegrove::App
