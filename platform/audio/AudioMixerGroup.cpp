/*
 * Works out a group's path and gain by following parent pointers up to the master, with volumes
 * clamped on the way in.
 */
#include "platform/audio/AudioMixerGroup.h"

#include "platform/audio/AudioMixer.h"

#include <utility>

namespace Platform::Audio {

// The private Key lets std::make_shared use a public constructor while only the mixer, a friend,
// can name the key to call it.
AudioMixerGroup::AudioMixerGroup(Key, std::string name, std::shared_ptr<AudioMixerGroup> parent, float volumeDb)
    : _name(std::move(name)), _parent(std::move(parent)), _volumeDb(AudioMixer::ClampDecibels(volumeDb)) {}

std::string AudioMixerGroup::Path() const {
    return _parent ? _parent->Path() + "/" + _name : _name;
}

void AudioMixerGroup::SetVolumeDb(float volumeDb) {
    _volumeDb = AudioMixer::ClampDecibels(volumeDb);
}

float AudioMixerGroup::EffectiveGain() const {
    float gain = 1.f;
    // Factors multiply: a group at -20 dB under a master at -20 dB gives 0.1 * 0.1 = 0.01, and one
    // muted ancestor makes the result 0.
    for (const auto* group = this; group; group = group->_parent.get()) {
        gain *= AudioMixer::DecibelsToGain(group->_volumeDb);
    }
    return gain;
}

} // namespace Platform::Audio
