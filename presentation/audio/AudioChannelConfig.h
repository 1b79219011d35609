#pragma once

#include <memory>

namespace Platform::Audio {
class AudioMixerGroup;
}

namespace Quillmoor::Fablegrove::Audio {

// A channel as found in the mixer at start: its group and the level authored for it, in decibels (what
// un-muting goes back to).
struct AudioChannelConfig {
    std::shared_ptr<Platform::Audio::AudioMixerGroup> Group;
    float DefaultVolume = 0.f;
};

} // namespace Quillmoor::Fablegrove::Audio
