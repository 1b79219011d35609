#pragma once

#include "platform/audio/IAudioBackend.h"

#include <memory>

namespace Platform::Engine {
class Engine;
}

namespace Platform::Audio {

// The output of one Engine: the backend its sources play through, updated once per frame in
// FramePhase::Animations. Made on first use with a SilentBackend; the application installs a real one
// (SdlMixerBackend) at start. Goes away with its engine, after the engine's objects (so sources stop first).
class AudioSystem {
public:
    explicit AudioSystem(Engine::Engine& engine);
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    ~AudioSystem();

    // The system of Engine::Current(), made on first use; InvalidOperationException without an engine.
    static AudioSystem& Current();
    static AudioSystem* TryCurrent() noexcept;

    IAudioBackend& Backend() const noexcept { return *_backend; }
    // Sources hold the backend of each voice weakly: a voice stays on the backend it started on, and one
    // whose backend is gone is simply forgotten.
    std::weak_ptr<IAudioBackend> WeakBackend() const noexcept { return _backend; }
    // Replaces the backend (null puts a SilentBackend back) for sounds started from now on.
    void SetBackend(std::shared_ptr<IAudioBackend> backend);

private:
    void Update();

    std::shared_ptr<IAudioBackend> _backend;
};

} // namespace Platform::Audio
