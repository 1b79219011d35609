#pragma once

#include "platform/core/Event.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <functional>
#include <string>

namespace Platform::Engine {

class Scene;

// Scenes are builder functions registered by name; the registrations belong to the current Engine.
//
// LoadScene works in single mode, in this order:
//   1. the active scene is unloaded: its root objects are destroyed (OnDisable/OnDestroy run now, the
//      objects go at the end of the frame); objects marked DontDestroyOnLoad are in the persistent scene
//      and are left alone;
//   2. SceneUnloaded(old scene)              -- dispose what belonged to it (a scene's DI context)
//   3. the builder fills the new scene; its objects stay asleep while it runs;
//   4. SceneLoading(new scene)               -- every object exists, none has had Awake: inject here
//   5. the objects wake: Awake and OnEnable, Start on the next frame;
//   6. SceneLoaded(new scene).
// A load asked for during steps 1-6 (say from an Awake) runs right after the one in progress.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    // Replaces an earlier registration of the same name.
    static void RegisterScene(const std::string& name, Builder builder);
    static bool IsSceneRegistered(const std::string& name);
    // ArgumentException for an unknown name.
    static void LoadScene(const std::string& name);
    // Loads in the task phase of the next frame and completes after the load; an unknown name faults the
    // task at once.
    static Tasks::Task<> LoadSceneAsync(std::string name, Tasks::CancellationToken token = {});

    static Scene& ActiveScene();
    static Scene& PersistentScene();

    static Core::Event<Scene&>& SceneUnloaded();
    static Core::Event<Scene&>& SceneLoading();
    static Core::Event<Scene&>& SceneLoaded();
};

} // namespace Platform::Engine
