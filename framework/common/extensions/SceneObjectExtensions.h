#pragma once

#include "platform/engine/GameObject.h"

namespace Quillmoor::Fablegrove::Common {

class SceneObjectExtensions {
public:
    // The object's layer and every descendant's, depth first.
    static void SetLayerRecursive(Platform::Engine::GameObject& object, int layer);
    // Nothing for a missing object.
    static void SafeSetActive(Platform::Engine::GameObject* object, bool isActive);

    // The object's T, added when it has none.
    template <class T>
    static T& GetOrAddComponent(Platform::Engine::GameObject& object) {
        if (auto* existing = object.GetComponent<T>()) {
            return *existing;
        }
        return object.AddComponent<T>();
    }
};

} // namespace Quillmoor::Fablegrove::Common
