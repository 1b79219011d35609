#pragma once

#include "platform/engine/Math.h"

namespace Platform::Engine {
class Camera;
class Component;
} // namespace Platform::Engine
namespace Platform::Ui {
class BaseRaycaster;
}

namespace Quillmoor::Fablegrove::Merge {

// Where the board's views stand: seen through a camera, or, without one, on a screen-space canvas, whose
// world units are the screen's pixels.
class BoardSpace {
public:
    // What finds the board's objects under a pointer: the camera's raycaster, else the one of the root
    // canvas the component is drawn on; null when neither is there.
    static Platform::Ui::BaseRaycaster* RaycasterFor(const Platform::Engine::Component& component,
                                                     const Platform::Engine::Camera* camera);
    static Platform::Engine::Vector3 ScreenToWorld(const Platform::Engine::Camera* camera,
                                                   Platform::Engine::Vector3 screen);
    static Platform::Engine::Vector3 WorldToScreen(const Platform::Engine::Camera* camera,
                                                   Platform::Engine::Vector3 world);
};

} // namespace Quillmoor::Fablegrove::Merge
