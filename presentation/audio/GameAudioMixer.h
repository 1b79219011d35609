#pragma once

#include <memory>

namespace Platform::Audio {
class AudioMixer;
}

namespace Quillmoor::Fablegrove::Audio {

// The game's mixer as the templates set it on the audio installer: a group per channel under the master,
// each exposing its volume under the channel's name. Music sits a little below effects.
class GameAudioMixer {
public:
    static constexpr float MusicVolume = -6.f;
    static constexpr float SfxVolume = 0.f;

    static std::shared_ptr<Platform::Audio::AudioMixer> Create();
};

} // namespace Quillmoor::Fablegrove::Audio
