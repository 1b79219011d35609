#pragma once

#include "platform/engine/Ref.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Platform::Audio {
class AudioSource;
class AudioMixerGroup;
} // namespace Platform::Audio

namespace Platform::Engine {
class Transform;
}

namespace Quillmoor::Fablegrove::Audio {

// Sound sources on objects of their own under one root, made when none is free and reused after release,
// without an upper bound. A source's object is active while it is taken and inactive while it waits.
class AudioSourcePool {
public:
    static constexpr const char* SourceName = "AudioSource";

    // Without a root the objects are made at the root of the active scene.
    explicit AudioSourcePool(Platform::Engine::Ref<Platform::Engine::Transform> root);

    // A free source (or a new one) routed to `group`, its object active; it never plays by itself.
    Platform::Audio::AudioSource& Spawn(std::shared_ptr<Platform::Audio::AudioMixerGroup> group);
    // Stops the source, clears its clip, its looping and its name, and puts it back. False for a source
    // that is not taken from this pool.
    bool Despawn(Platform::Audio::AudioSource& source);

    // Sources still alive, taken or free.
    std::size_t NumTotal() const;
    std::size_t NumActive() const;
    std::size_t NumInactive() const;

private:
    Platform::Engine::Ref<Platform::Engine::Transform> _root;
    std::vector<Platform::Engine::Ref<Platform::Audio::AudioSource>> _active;
    std::vector<Platform::Engine::Ref<Platform::Audio::AudioSource>> _inactive;
};

} // namespace Quillmoor::Fablegrove::Audio
