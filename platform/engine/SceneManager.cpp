/*
 * Forwards scene registration, loading, lookup and events to the current World and keeps no state
 * of its own, so each call acts on whichever world is current at that moment.
 */
#include "platform/engine/SceneManager.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"
#include "platform/tasks/Waits.h"

namespace Platform::Engine {

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    World::Current().RegisterScene(name, std::move(builder));
}

bool SceneManager::IsSceneRegistered(const std::string& name) {
    return World::Current().HasScene(name);
}

void SceneManager::LoadScene(const std::string& name) {
    World::Current().LoadScene(name);
}

// The name is taken by value because the coroutine still needs it after the wait, when a caller's
// string may be gone.
Tasks::Task<> SceneManager::LoadSceneAsync(std::string name, Tasks::CancellationToken token) {
    if (!World::Current().HasScene(name)) {
        throw Core::ArgumentException("No scene is registered as '" + name + "'", "name");
    }
    co_await Tasks::NextFrame(token);
    // The world is fetched again here, as the current one may have changed during the wait.
    World::Current().LoadScene(name);
}

Scene& SceneManager::ActiveScene() {
    return World::Current().ActiveScene();
}
Scene& SceneManager::PersistentScene() {
    return World::Current().PersistentScene();
}

Core::Event<Scene&>& SceneManager::SceneUnloaded() {
    return World::Current().SceneUnloaded;
}
Core::Event<Scene&>& SceneManager::SceneLoading() {
    return World::Current().SceneLoading;
}
Core::Event<Scene&>& SceneManager::SceneLoaded() {
    return World::Current().SceneLoaded;
}

} // namespace Platform::Engine
