#pragma once

#include "platform/engine/Math.h"

#include <vector>

namespace Platform::Ui {

class Collider2D;

// Queries over the enabled colliders of the current engine, and the trigger check. The check runs once a
// frame, before the updates, while the engine has colliders: a pair overlapping now and not before raises
// OnTriggerEnter2D on both objects, a pair that stopped raises OnTriggerExit2D. A collider that is disabled
// or destroyed ends its contacts at once, with exit events on both sides.
class Physics2D {
public:
    static constexpr int AllLayers = ~0;

    static Collider2D* OverlapPoint(Engine::Vector2 point, int layerMask = AllLayers);
    static std::vector<Collider2D*> OverlapPointAll(Engine::Vector2 point, int layerMask = AllLayers);
    static Collider2D* OverlapCircle(Engine::Vector2 center, float radius, int layerMask = AllLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Engine::Vector2 center, float radius, int layerMask = AllLayers);

    // Runs the trigger check now (tools and tests; the frame runs it by itself).
    static void UpdateTriggers();

private:
    friend class Collider2D;
    static void Register(Collider2D& collider);
    static void Unregister(Collider2D& collider);
};

} // namespace Platform::Ui
