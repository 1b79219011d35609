/*
 * Applies a layer to a whole object tree and switches objects on or off through a pointer that may
 * be null.
 */
#include "framework/common/extensions/SceneObjectExtensions.h"

namespace Quillmoor::Fablegrove::Common {

void SceneObjectExtensions::SetLayerRecursive(Platform::Engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    auto& transform = object.GetTransform();
    // An object without children ends the recursion here.
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        SetLayerRecursive(transform.GetChild(i).GetGameObject(), layer);
    }
}

void SceneObjectExtensions::SafeSetActive(Platform::Engine::GameObject* object, bool isActive) {
    if (object) {
        object->SetActive(isActive);
    }
}

} // namespace Quillmoor::Fablegrove::Common
