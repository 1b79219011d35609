/*
 * Numbers scenes from 1 as they are constructed and lists their roots as raw pointers, while
 * ownership stays with the scene.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/GameObject.h"

namespace Platform::Engine {

namespace {
std::uint64_t NextSceneHandle() noexcept {
    static std::uint64_t next = 0;
    return ++next;
}
} // namespace

Scene::Scene(std::string name, bool dormant) : _name(std::move(name)), _handle(NextSceneHandle()), _dormant(dormant) {}

Scene::~Scene() = default;

// The list is a snapshot: roots added or removed later do not change it.
std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> result;
    result.reserve(_roots.size());
    for (const auto& root : _roots) {
        result.push_back(root.get());
    }
    return result;
}

} // namespace Platform::Engine
