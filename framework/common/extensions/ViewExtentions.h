#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Common {

class ViewExtentions {
public:
    template <class T>
    using InstantiateMethod = std::function<T&(const T& original, Platform::Engine::Transform* parent)>;

    // Sizes a list of child views: grows it to `count` with copies of views[0] under views[0]'s parent
    // (named after it with a zero-padded index: Slot01, Slot02, ...), deactivates views past `count` and
    // activates the first `count`. Views are never destroyed or removed. Growing an empty list is a
    // caller error: it is logged and nothing is created.
    template <class T>
    static void ValidateViewsCount(std::vector<Platform::Engine::Ref<T>>& views, int count,
                                   const InstantiateMethod<T>& instantiateMethod = {},
                                   const std::function<void(T&, int)>& doOnInstantiation = {}, int zeroPadding = 2) {
        if (static_cast<int>(views.size()) < count) {
            if (views.empty() || !views[0]) {
                LogEmptyList();
                return;
            }
            T& original = *views[0];
            auto* parent = original.GetTransform().Parent();
            const std::string baseName = original.GetGameObject().Name();
            while (static_cast<int>(views.size()) < count) {
                T& copy = instantiateMethod ? instantiateMethod(original, parent)
                                            : Platform::Engine::Templates::Instantiate(original, parent);
                const int index = static_cast<int>(views.size());
                copy.GetGameObject().SetName(baseName + PaddedIndex(index, zeroPadding));
                copy.GetTransform().SetLocalPosition(Platform::Engine::Vector3::Zero());
                copy.GetTransform().SetLocalScale(Platform::Engine::Vector3::One());
                views.emplace_back(copy);
                if (doOnInstantiation) {
                    doOnInstantiation(copy, index);
                }
            }
        } else {
            for (std::size_t i = static_cast<std::size_t>(count < 0 ? 0 : count); i < views.size(); ++i) {
                if (views[i]) {
                    views[i]->GetGameObject().SetActive(false);
                }
            }
        }
        for (int i = 0; i < count && i < static_cast<int>(views.size()); ++i) {
            if (views[static_cast<std::size_t>(i)]) {
                views[static_cast<std::size_t>(i)]->GetGameObject().SetActive(true);
            }
        }
    }

    static std::string PaddedIndex(int index, int zeroPadding);

private:
    static void LogEmptyList();
};

} // namespace Quillmoor::Fablegrove::Common
