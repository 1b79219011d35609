/*
 * Ties a component to its owning object and to the current world. Access to the object or its
 * transform throws once the link is cleared, while the state query answers false instead. Cloning
 * is refused here and becomes available through an override.
 */
#include "platform/engine/Component.h"

#include "platform/core/Exceptions.h"
#include "platform/core/TypeName.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

#include <typeinfo>

namespace Platform::Engine {

GameObject& Component::GetGameObject() const {
    if (!_gameObject) {
        throw Core::ObjectDisposedException(TypeName());
    }
    return *_gameObject;
}

Transform& Component::GetTransform() const {
    return GetGameObject().GetTransform();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    // The world takes the change when there is one; without it only the flag is stored.
    if (auto* world = World::TryCurrent()) {
        world->SetEnabled(*this, enabled);
    } else {
        _enabled = enabled;
    }
}

bool Component::IsActiveAndEnabled() const noexcept {
    // The pointer is tested before it is followed, so a component already removed from its object
    // reads false.
    return _enabled && !IsDestroyed() && _gameObject && _gameObject->ActiveInHierarchy();
}

std::string Component::TypeName() const {
    return Core::DemangleTypeName(typeid(*this).name());
}

std::shared_ptr<Component> Component::Clone() const {
    ThrowNotClonable();
}

void Component::ThrowNotClonable() const {
    throw Core::InvalidOperationException(TypeName() +
                                          " cannot be cloned: derive it from ComponentT<itself> and keep it "
                                          "copy-constructible (PerInstance<T> for members that cannot be copied)");
}

} // namespace Platform::Engine
