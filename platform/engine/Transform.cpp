/*
 * Stores a pose relative to the parent and computes world values by walking up the parent chain at
 * each call, with nothing cached. The world setters do the inverse: they take the parent's
 * contribution out and store the remaining local value. The same parent links and child lists form
 * the hierarchy, while the siblings of a root live in its scene's root list. SetParent leaves the
 * list changes and the hooks to World; changes of sibling order are made here, directly in the
 * list.
 */
#include "platform/engine/Transform.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"

#include <algorithm>

namespace Platform::Engine {

namespace {
// A zero parent scale has no inverse; keeping the value avoids storing infinity or NaN in the
// local scale.
float SafeDivide(float value, float by) {
    return by == 0.f ? value : value / by;
}
} // namespace

// Parent and child list keep their empty defaults; World::CloneTree links the copies up
// afterwards.
Transform::Transform(const Transform& other)
    : ComponentT<Transform>(other), _localPosition(other._localPosition), _localRotation(other._localRotation),
      _localScale(other._localScale) {}

Transform::~Transform() {
    // Children kept alive elsewhere (a Lock() in progress) must not point at a dead parent.
    for (const auto& child : _children) {
        if (child && child->_transform) {
            child->_transform->_parent = nullptr;
        }
    }
}

Vector3 Transform::Position() const {
    return _parent ? _parent->TransformPoint(LocalPosition()) : LocalPosition();
}

void Transform::SetPosition(Vector3 position) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

float Transform::Rotation() const {
    return _parent ? _parent->Rotation() + _localRotation : _localRotation;
}

void Transform::SetRotation(float degrees) {
    _localRotation = _parent ? degrees - _parent->Rotation() : degrees;
}

Vector3 Transform::LossyScale() const {
    return _parent ? Vector3::Scale(_parent->LossyScale(), _localScale) : _localScale;
}

// With a parent at rotation 30 and scale 2, a world rotation of 90 and a scale of 3 are stored as
// 60 and 1.5.
void Transform::SetWorldPose(Vector3 position, float rotation, Vector3 scale) {
    const Vector3 parentScale = _parent ? _parent->LossyScale() : Vector3::One();
    _localScale = {SafeDivide(scale.x, parentScale.x), SafeDivide(scale.y, parentScale.y),
                   SafeDivide(scale.z, parentScale.z)};
    SetRotation(rotation);
    SetPosition(position);
}

Matrix2D Transform::LocalMatrix() const {
    return Matrix2D::TRS(LocalPosition(), _localRotation, _localScale);
}

Matrix2D Transform::LocalToWorldMatrix() const {
    return _parent ? _parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

Vector3 Transform::TransformPoint(Vector3 localPoint) const {
    return LocalToWorldMatrix().MultiplyPoint(localPoint);
}

Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
    return WorldToLocalMatrix().MultiplyPoint(worldPoint);
}

Vector3 Transform::TransformVector(Vector3 localVector) const {
    return LocalToWorldMatrix().MultiplyVector(localVector);
}

Vector3 Transform::InverseTransformVector(Vector3 worldVector) const {
    return WorldToLocalMatrix().MultiplyVector(worldVector);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject& object = GetGameObject();
    if (parent == _parent || IsDestroyed()) {
        return;
    }
    if (parent) {
        // IsChildOf is true for the transform itself as well, so this one test stops both
        // self-parenting and longer cycles, which would make the walks up the chain endless.
        if (parent->IsChildOf(*this)) {
            throw Core::ArgumentException("'" + object.Name() + "' cannot be parented under itself or its descendant",
                                          "parent");
        }
        if (parent->IsDestroyed()) {
            throw Core::InvalidOperationException("'" + object.Name() +
                                                  "' cannot be parented under a destroyed object");
        }
    }
    // Read before the move, as these values depend on the old parent. The pose is restored before
    // RefreshActivation, so hooks see the final position.
    const Vector3 position = Position();
    const float rotation = Rotation();
    const Vector3 scale = LossyScale();
    auto& world = World::Current();
    world.Reparent(object, parent);
    if (worldPositionStays) {
        SetWorldPose(position, rotation, scale);
    }
    world.RefreshActivation(object);
}

Transform& Transform::Root() {
    Transform* current = this;
    while (current->_parent) {
        current = current->_parent;
    }
    return *current;
}

bool Transform::IsChildOf(const Transform& ancestor) const noexcept {
    for (const Transform* current = this; current; current = current->_parent) {
        if (current == &ancestor) {
            return true;
        }
    }
    return false;
}

Transform& Transform::GetChild(std::size_t index) const {
    if (index >= _children.size()) {
        throw Core::ArgumentOutOfRangeException("index", "Child index " + std::to_string(index) + " of " +
                                                             std::to_string(_children.size()));
    }
    return *_children[index]->_transform;
}

// A detached root has neither parent nor scene, so callers must expect null.
std::vector<std::shared_ptr<GameObject>>* Transform::SiblingList() const {
    if (_parent) {
        return &_parent->_children;
    }
    auto* scene = GetGameObject().GetScene();
    return scene ? &scene->_roots : nullptr;
}

int Transform::GetSiblingIndex() const {
    const auto* list = SiblingList();
    if (!list) {
        return 0;
    }
    const auto* self = &GetGameObject();
    const auto it = std::find_if(list->begin(), list->end(), [self](const auto& item) { return item.get() == self; });
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    auto* list = SiblingList();
    if (!list || list->empty()) {
        return;
    }
    const auto from = static_cast<std::size_t>(GetSiblingIndex());
    // The index counts positions after the removal: moving A to 2 in A, B, C, D gives B, C, D and
    // then B, C, A, D. The clamp turns 9 into 3, which is the end of the shortened list and still
    // a valid insert position.
    const auto to = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list->size()) - 1));
    auto item = (*list)[from];
    list->erase(list->begin() + static_cast<std::ptrdiff_t>(from));
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(to), std::move(item));
    Detail::StructureChanged();
}

void Transform::SetAsLastSibling() {
    if (const auto* list = SiblingList()) {
        SetSiblingIndex(static_cast<int>(list->size()) - 1);
    }
}

Transform* Transform::Find(std::string_view path) const {
    if (path.empty()) {
        return nullptr;
    }
    const Transform* current = this;
    // Each pass consumes one name: Panel/Buttons/Ok looks for Panel, then Buttons, then Ok. A
    // trailing slash changes nothing, as the rest is then empty. The first live child with the
    // name is taken without going back, so a second child called Panel is not searched.
    while (!path.empty()) {
        const auto slash = path.find('/');
        const auto name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (const auto& child : current->_children) {
            if (!child->IsDestroyed() && child->Name() == name) {
                next = child->_transform;
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        current = next;
    }
    return const_cast<Transform*>(current);
}

} // namespace Platform::Engine
