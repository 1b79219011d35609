#pragma once

#include <memory>
#include <string>

namespace Platform::Audio {

class AudioMixer;

// One bus of a mixer: sources routed to it are scaled by its volume and by every group above it. Groups are
// made by their mixer (AudioMixer::AddGroup) and stay valid as long as anyone holds them.
class AudioMixerGroup {
    struct Key {
        explicit Key() = default;
    };

public:
    AudioMixerGroup(Key, std::string name, std::shared_ptr<AudioMixerGroup> parent, float volumeDb);

    const std::string& Name() const noexcept { return _name; }
    // The names from the master down, joined by '/': "Master/Music".
    std::string Path() const;
    // Null for the master group.
    const std::shared_ptr<AudioMixerGroup>& Parent() const noexcept { return _parent; }

    float VolumeDb() const noexcept { return _volumeDb; }
    // Clamped to the mixer's range; the mute level and below silence the group.
    void SetVolumeDb(float volumeDb);
    // The linear factor of this group and its ancestors together.
    float EffectiveGain() const;

private:
    friend class AudioMixer;

    std::string _name;
    std::shared_ptr<AudioMixerGroup> _parent;
    float _volumeDb;
};

} // namespace Platform::Audio
