/*
 * Finds or creates the audio system of the current engine and forwards the frame update to its
 * backend. A static registry maps engines to systems but holds them weakly; the handler registered
 * with the engine carries the owning pointer. Current() therefore creates a system once per
 * engine, and later calls find it through TryCurrent() for as long as that handler lives.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/SilentBackend.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Platform::Audio {

namespace {

struct Registration {
    Engine::Engine* engine;
    std::weak_ptr<AudioSystem> system;
};

// One system per engine, owned by that engine's phase handler; an entry whose system is gone is stale even
// if a new engine reuses the address.
std::vector<Registration>& Registry() {
    static std::vector<Registration> registry;
    return registry;
}

} // namespace

// Starting with a silent backend means _backend is never null, which Backend() and Update() rely
// on.
AudioSystem::AudioSystem(Engine::Engine&) : _backend(std::make_shared<SilentBackend>()) {}

AudioSystem::~AudioSystem() = default;

AudioSystem* AudioSystem::TryCurrent() noexcept {
    auto* engine = Engine::Engine::Current();
    if (!engine) {
        return nullptr;
    }
    auto& registry = Registry();
    // Expired entries go first, so the address comparison below cannot pick one left by an earlier
    // engine.
    std::erase_if(registry, [](const Registration& r) { return r.system.expired(); });
    for (auto& registration : registry) {
        if (registration.engine == engine) {
            return registration.system.lock().get();
        }
    }
    return nullptr;
}

AudioSystem& AudioSystem::Current() {
    if (auto* existing = TryCurrent()) {
        return *existing;
    }
    auto* engine = Engine::Engine::Current();
    if (!engine) {
        throw Core::InvalidOperationException("Audio needs a running engine");
    }
    auto system = std::make_shared<AudioSystem>(*engine);
    Registry().push_back(Registration{engine, system});
    // The captured pointer keeps the system alive after the local one goes out of scope, which is
    // what makes the returned reference valid.
    engine->AddPhaseHandler(Engine::FramePhase::Animations, [system] { system->Update(); }).Detach();
    return *system;
}

void AudioSystem::SetBackend(std::shared_ptr<IAudioBackend> backend) {
    // Voices hold the old backend only weakly. If nobody else owns it, it is destroyed here and
    // their later calls do nothing, while the sources keep their timing.
    _backend = backend ? std::move(backend) : std::make_shared<SilentBackend>();
}

void AudioSystem::Update() {
    _backend->Update();
}

} // namespace Platform::Audio
