#pragma once

#include <cstdint>
#include <string>
#include <typeindex>

namespace Platform::Engine {
class Scene;
}

namespace Platform::Assets {

// A text or JSON file, or text made in code.
struct TextAsset {
    std::string Name;
    std::string Text;
};

// The outcome of a scene load. The scene itself is looked up by its handle, because an unloaded scene's
// object does not outlive the frame it was unloaded in.
struct SceneInstance {
    std::string Address;
    std::string SceneName;
    std::uint64_t SceneHandle = 0;

    // The loaded scene while it is still the active one, else null.
    Engine::Scene* Scene() const;
};

// What a load is for, as the provider sees it.
enum class LoadKind { Asset, Scene, Dependencies, Locations };

// Where the asset of an address comes from, as a location lookup answers it: the address and the type of
// its asset (a sprite, an object template, a text, a scene).
struct ResourceLocation {
    std::string Address;
    std::type_index Type = typeid(void);

    template <class T>
    bool Is() const noexcept {
        return Type == std::type_index(typeid(T));
    }
};

} // namespace Platform::Assets
