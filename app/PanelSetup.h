#pragma once

#include "platform/engine/Math.h"

namespace Platform::Engine {
class GameObject;
}

namespace Fablegrove::App {

// On the home screen: the dust panel in the home layout's group, the star panel in the reveal layout's.
void AddBuilderPanels(Platform::Engine::GameObject& home, Platform::Engine::Vector2 dustPosition,
                      Platform::Engine::GameObject& reveal, Platform::Engine::Vector2 starPosition);

} // namespace Fablegrove::App
