#pragma once

#include "platform/core/Exceptions.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"

#include <memory>
#include <type_traits>

namespace Quillmoor::Fablegrove::Common {

// Makes copies of one template for pools: a game object, or a component whose object is copied. The
// template may be a scene object or a loaded template tree; the factory does not keep it alive.
template <class T>
requires(std::is_same_v<T, Platform::Engine::GameObject> ||
         std::is_base_of_v<Platform::Engine::Component, T>) class ObjectInstanceFactory {
public:
    ObjectInstanceFactory() = default;
    ObjectInstanceFactory(const T& original, Platform::Engine::Transform* underTransform) {
        SetTemplate(original);
        SetUnderTransform(underTransform);
    }

    // Null once the template is gone or destroyed.
    const T* Template() const {
        auto locked = _template.lock();
        return locked && !locked->IsDestroyed() ? locked.get() : nullptr;
    }
    void SetTemplate(const T& original) { _template = std::static_pointer_cast<const T>(original.shared_from_this()); }

    // Null puts copies at the root of the active scene.
    Platform::Engine::Transform* UnderTransform() const { return _underTransform.Get(); }
    void SetUnderTransform(Platform::Engine::Transform* underTransform) { _underTransform = underTransform; }

    // A new copy at the world origin, unrotated, placed before it wakes.
    T& Create() const {
        const T* original = Template();
        if (!original) {
            throw Platform::Core::InvalidOperationException("The object factory has no template");
        }
        return Platform::Engine::Templates::Instantiate(
            *original, _underTransform.Get(), false, [](Platform::Engine::GameObject& copy) {
                copy.GetTransform().SetPosition(Platform::Engine::Vector3::Zero());
                copy.GetTransform().SetRotation(0.f);
            });
    }

private:
    std::weak_ptr<const T> _template;
    Platform::Engine::Ref<Platform::Engine::Transform> _underTransform;
};

} // namespace Quillmoor::Fablegrove::Common
