#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"

#include <vector>

namespace Platform::Engine {
class Engine;
}

namespace Platform::Ui {

// A collider's shape in world space: a circle, or a box given by its centre, unit axes and half sizes.
struct WorldShape2D {
    enum class Kind { Circle, Box };

    Kind ShapeKind = Kind::Circle;
    Engine::Vector2 Center;
    float Radius = 0.f;
    Engine::Vector2 AxisX{1.f, 0.f};
    Engine::Vector2 AxisY{0.f, 1.f};
    Engine::Vector2 HalfExtents;

    bool Contains(Engine::Vector2 point) const;
    // Shapes that only touch along an edge do not overlap, so tiled colliders stay apart.
    bool Overlaps(const WorldShape2D& other) const;
};

// A 2D area of an object in the world, found by pointer raycasts (Physics2DRaycaster), by the Physics2D
// queries, and, when it or the other one is a trigger, raising trigger enter and exit events while the
// two overlap. Offset is in the object's local space and follows its position, rotation and scale.
class Collider2D : public Engine::Component {
public:
    Engine::Vector2 Offset;
    bool IsTrigger = false;

    virtual WorldShape2D GetWorldShape() const = 0;
    virtual bool OverlapPoint(Engine::Vector2 worldPoint) const { return GetWorldShape().Contains(worldPoint); }
    bool Overlaps(const Collider2D& other) const { return GetWorldShape().Overlaps(other.GetWorldShape()); }

    // The colliders in trigger contact with this one as of the latest check.
    std::vector<Collider2D*> TriggerContacts() const;

protected:
    Collider2D() = default;
    // A copy takes the configuration only; contacts and registration belong to the original.
    Collider2D(const Collider2D& other) = default;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2D;

    // The physics registration and the trigger contacts; a copy starts without them.
    struct Runtime {
        std::vector<Engine::Ref<Collider2D>> contacts;
        Engine::Engine* engine = nullptr;
    };
    Engine::PerInstance<Runtime> _runtime;
};

} // namespace Platform::Ui
