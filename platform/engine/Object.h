#pragma once

#include <cstdint>
#include <memory>

namespace Platform::Engine {

class World;

// The base of everything that lives in a scene (game objects and their components). It carries the
// destroyed mark that Ref<T> reads: a destroyed object reports itself as gone at once, while its memory
// stays valid until the end of the frame.
class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    Object& operator=(const Object&) = delete;

    bool IsDestroyed() const noexcept { return _destroyed; }
    // Unique for the process; a clone gets a new one.
    std::uint64_t InstanceId() const noexcept { return _instanceId; }

protected:
    Object() noexcept;
    // A copy is a new, live object: only the subclass's own state is copied.
    Object(const Object&) noexcept;

private:
    friend class World;

    std::uint64_t _instanceId;
    bool _destroyed = false;
};

} // namespace Platform::Engine
