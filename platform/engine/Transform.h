#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace Platform::Engine {

class GameObject;

// Position, rotation and scale of a GameObject, and its place in the hierarchy. Every GameObject has exactly
// one, created with it. Rotation is an angle in degrees about Z (counter-clockwise), which is all a 2D game
// needs; world rotation is the sum of the angles up the chain. The transform owns the child objects.
class Transform : public ComponentT<Transform> {
public:
    Transform() = default;
    // Copies the local values only; a copy has no parent and no children of its own.
    Transform(const Transform& other);
    ~Transform() override;

    virtual Vector3 LocalPosition() const { return _localPosition; }
    virtual void SetLocalPosition(Vector3 position) { _localPosition = position; }
    float LocalRotation() const noexcept { return _localRotation; }
    void SetLocalRotation(float degrees) noexcept { _localRotation = degrees; }
    Vector3 LocalScale() const noexcept { return _localScale; }
    void SetLocalScale(Vector3 scale) noexcept { _localScale = scale; }

    Vector3 Position() const;
    void SetPosition(Vector3 position);
    float Rotation() const;
    void SetRotation(float degrees);
    // Product of the scales up the chain (exact unless a rotated parent has a non-uniform scale).
    Vector3 LossyScale() const;
    // Sets the local values so that the world position, rotation and scale become the given ones.
    void SetWorldPose(Vector3 position, float degrees, Vector3 lossyScale);

    Matrix2D LocalMatrix() const;
    Matrix2D LocalToWorldMatrix() const;
    Matrix2D WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(Vector3 localPoint) const;
    Vector3 InverseTransformPoint(Vector3 worldPoint) const;
    Vector3 TransformVector(Vector3 localVector) const;
    Vector3 InverseTransformVector(Vector3 worldVector) const;

    Transform* Parent() const noexcept { return _parent; }
    // Moves the object under `parent` (null: a root of its scene), as its last child. With
    // worldPositionStays the world position, rotation and scale are kept, else the local values are.
    // Activation hooks run when the move changes whether the object is active in the hierarchy.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root();
    // True for this transform itself and for every descendant of `ancestor`.
    bool IsChildOf(const Transform& ancestor) const noexcept;

    // Children in order, including destroyed ones until the end of the frame (they are inactive).
    std::size_t ChildCount() const noexcept { return _children.size(); }
    Transform& GetChild(std::size_t index) const;
    // Index among the parent's children, or among the scene's roots for a root.
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A descendant by name or by a path of names ("Panel/Buttons/Ok"); destroyed objects are skipped.
    Transform* Find(std::string_view path) const;

private:
    friend class World;
    friend class GameObject;

    std::vector<std::shared_ptr<GameObject>>* SiblingList() const;

    Vector3 _localPosition;
    float _localRotation = 0.f;
    Vector3 _localScale = Vector3::One();
    Transform* _parent = nullptr;
    std::vector<std::shared_ptr<GameObject>> _children;
};

} // namespace Platform::Engine
