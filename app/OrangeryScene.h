#pragma once

#include <string>

namespace Fablegrove::App {

// The orangery catch game's scene. Started by itself it plays against the stand-alone game container.
inline constexpr const char* OrangeryScene = "Orangery";
// The same game as the hub loads it (the catalogue's "gameAsset"): the hub is its game container.
inline constexpr const char* OrangeryHubScene = "OrangeryScene";
// Where its rules come from, under the assets folder.
inline constexpr const char* OrangeryRulesPath = "games/orangery.json";

// Registers the scene and the templates of what falls on its field with the current engine.
void RegisterOrangeryScene();

// The orangery's field in world units (the camera sees 9.6 above and below the centre, 5.4 to each side
// on the 1080 x 1920 screen).
namespace OrangeryField {
inline constexpr int SpawnPointCount = 6;
inline constexpr float SpawnPointY = 6.3f;
inline constexpr float SpawnPointSpacing = 1.8f;
inline constexpr float BasketY = -6.3f;
// Touches at or below this line (the booster buttons) leave the basket alone.
inline constexpr float TouchBorderY = -7.6f;
inline constexpr float GroundY = -8.6f;
// X of spawn point `index`, from the left.
constexpr float SpawnPointX(int index) {
    return (static_cast<float>(index) - (static_cast<float>(SpawnPointCount) - 1.f) / 2.f) * SpawnPointSpacing;
}
} // namespace OrangeryField

} // namespace Fablegrove::App
