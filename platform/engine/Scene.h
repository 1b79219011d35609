#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Engine {

class GameObject;

// A loaded set of root objects. The world always has an active scene (an empty "Untitled" one until the
// first load) and the persistent scene holding the objects marked DontDestroyOnLoad.
class Scene {
public:
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const noexcept { return _name; }
    // Unique for the process; tells apart two loads of the same scene.
    std::uint64_t Handle() const noexcept { return _handle; }
    // False once the scene was unloaded (its objects are destroyed and go at the end of the frame).
    bool IsLoaded() const noexcept { return _loaded; }

    // Root objects in order, including destroyed ones until the end of the frame (they are inactive).
    std::vector<GameObject*> Roots() const;
    std::size_t RootCount() const noexcept { return _roots.size(); }

private:
    friend class World;
    friend class Transform;
    friend class GameObject;

    Scene(std::string name, bool dormant);

    std::string _name;
    std::uint64_t _handle;
    bool _loaded = true;
    // While a scene is being built its objects stay inactive, so that no hook runs before the whole
    // scene exists and the scene-loading handlers (injection) have seen it.
    bool _dormant = false;
    std::vector<std::shared_ptr<GameObject>> _roots;
};

} // namespace Platform::Engine
