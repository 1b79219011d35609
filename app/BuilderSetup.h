#pragma once

#include <memory>

namespace Platform::Engine {
class GameObject;
}

namespace Fablegrove::App {

// The home screen: the builder's screen with the current location, its panels and buttons.
std::shared_ptr<Platform::Engine::GameObject> BuildHomeScreen();
// The locations' templates ("Locations/..."), one per location of the shipped builder configuration, and
// the location-complete dialog.
void RegisterBuilderTemplates();

} // namespace Fablegrove::App
