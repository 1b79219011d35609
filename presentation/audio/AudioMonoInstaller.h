#pragma once

#include "framework/common/bases/AProjectContextMonoInstaller.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

#include <memory>
#include <utility>

namespace Platform::Audio {
class AudioMixer;
}

namespace Quillmoor::Fablegrove::Audio {

// One audio service for the whole process, under its interfaces and its class, with the pool of sources
// only it can take from. The mixer and the root of the pooled objects are set on the template.
class AudioMonoInstaller final
    : public Platform::Engine::ComponentT<AudioMonoInstaller, Common::AProjectContextMonoInstaller> {
public:
    void SetAudioMixer(std::shared_ptr<Platform::Audio::AudioMixer> audioMixer) { _audioMixer = std::move(audioMixer); }
    const std::shared_ptr<Platform::Audio::AudioMixer>& AudioMixer() const { return _audioMixer; }
    // Without one, sources go under the installer's own object, which lives as long as the project context.
    void SetAudioRoot(Platform::Engine::Ref<Platform::Engine::Transform> audioRoot) {
        _audioRoot = std::move(audioRoot);
    }

protected:
    void InstallCommonBindings() override;

private:
    std::shared_ptr<Platform::Audio::AudioMixer> _audioMixer;
    Platform::Engine::Ref<Platform::Engine::Transform> _audioRoot;
};

} // namespace Quillmoor::Fablegrove::Audio
