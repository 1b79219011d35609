/*
 * Looks the scene up afresh on each call, giving null when there is no current world or another
 * scene has become active.
 */
#include "platform/assets/AssetTypes.h"

#include "platform/engine/Scene.h"
#include "platform/engine/World.h"

namespace Platform::Assets {

Engine::Scene* SceneInstance::Scene() const {
    auto* world = Engine::World::TryCurrent();
    if (!world) {
        return nullptr;
    }
    auto& active = world->ActiveScene();
    return active.Handle() == SceneHandle && active.IsLoaded() ? &active : nullptr;
}

} // namespace Platform::Assets
