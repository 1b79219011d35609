#pragma once

#include "platform/audio/AudioMixerGroup.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform::Audio {

// A tree of groups under "Master" and the volume parameters it exposes by name, in decibels. The game sets
// and reads volumes only through exposed parameters, so the group layout can change without touching code.
// The value a parameter has when exposed is its authored value (ClearFloat goes back to it).
class AudioMixer {
public:
    static constexpr float MinVolumeDb = -80.f;
    static constexpr float MaxVolumeDb = 20.f;

    explicit AudioMixer(std::string name = "Mixer");
    static std::shared_ptr<AudioMixer> Create(std::string name = "Mixer");

    const std::string& Name() const noexcept { return _name; }
    const std::shared_ptr<AudioMixerGroup>& Master() const noexcept { return _groups.front(); }
    // Every group, the master first, then in the order they were added.
    const std::vector<std::shared_ptr<AudioMixerGroup>>& Groups() const noexcept { return _groups; }

    // A new group under `parent` (the master when null); ArgumentException for a parent of another mixer.
    std::shared_ptr<AudioMixerGroup>
    AddGroup(std::string name, const std::shared_ptr<AudioMixerGroup>& parent = nullptr, float volumeDb = 0.f);
    // Groups whose path is `subPath` or ends in "/" + `subPath` ("Music" finds "Master/Music"); every group
    // for an empty text. In the order of Groups().
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath) const;

    // Publishes the group's volume as `parameterName`; false when the name is taken, empty, or the group
    // is not one of this mixer's.
    bool ExposeVolume(std::string parameterName, const std::shared_ptr<AudioMixerGroup>& group);
    // Sets an exposed parameter (clamped to the volume range); false for an unknown name or NaN.
    bool SetFloat(std::string_view name, float value);
    // The parameter's value, none for an unknown name.
    std::optional<float> GetFloat(std::string_view name) const;
    // Back to the authored value; false for an unknown name.
    bool ClearFloat(std::string_view name);

    static float ClampDecibels(float volumeDb) noexcept;
    // 0 at or below MinVolumeDb.
    static float DecibelsToGain(float volumeDb) noexcept;
    static float GainToDecibels(float gain) noexcept;

private:
    struct Parameter {
        std::string name;
        std::shared_ptr<AudioMixerGroup> group;
        float authored;
    };
    const Parameter* FindParameter(std::string_view name) const;
    bool Owns(const AudioMixerGroup* group) const;

    std::string _name;
    std::vector<std::shared_ptr<AudioMixerGroup>> _groups;
    std::vector<Parameter> _parameters;
};

} // namespace Platform::Audio
