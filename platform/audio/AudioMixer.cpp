/*
 * Keeps a flat list of the groups in a tree, plus a table of named parameters that point at them.
 * The constructor adds the master first and nothing removes it, so Master() is valid from the
 * start. A parameter holds no current value: SetFloat, GetFloat and ClearFloat go straight to the
 * group, so a volume changed on the group itself shows in GetFloat. The static decibel conversions
 * also serve the groups.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/core/Exceptions.h"

#include <algorithm>
#include <cmath>

namespace Platform::Audio {

AudioMixer::AudioMixer(std::string name) : _name(std::move(name)) {
    _groups.push_back(std::make_shared<AudioMixerGroup>(AudioMixerGroup::Key(), "Master", nullptr, 0.f));
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
    return std::make_shared<AudioMixer>(std::move(name));
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name, const std::shared_ptr<AudioMixerGroup>& parent,
                                                      float volumeDb) {
    // A parent from another mixer would make this tree's gain depend on that mixer's volumes.
    if (parent && !Owns(parent.get())) {
        throw Core::ArgumentException("The parent group '" + parent->Name() + "' belongs to another mixer");
    }
    auto group = std::make_shared<AudioMixerGroup>(AudioMixerGroup::Key(), std::move(name), parent ? parent : Master(),
                                                   volumeDb);
    _groups.push_back(group);
    return group;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
    std::vector<std::shared_ptr<AudioMixerGroup>> found;
    for (const auto& group : _groups) {
        const auto path = group->Path();
        const bool whole = path == subPath;
        // The size test keeps the index from wrapping below 0, and the '/' test limits matches to
        // whole names: in "Master/Music", "Music" has '/' before it at index 6 and matches, while
        // "usic" has 'M' before it and does not.
        const bool tail =
            path.size() > subPath.size() && path.ends_with(subPath) && path[path.size() - subPath.size() - 1] == '/';
        if (subPath.empty() || whole || tail) {
            found.push_back(group);
        }
    }
    return found;
}

bool AudioMixer::ExposeVolume(std::string parameterName, const std::shared_ptr<AudioMixerGroup>& group) {
    if (parameterName.empty() || !group || !Owns(group.get()) || FindParameter(parameterName)) {
        return false;
    }
    // Records the volume of this moment as the authored value, so a level set on the group earlier
    // is what ClearFloat restores.
    _parameters.push_back(Parameter{std::move(parameterName), group, group->VolumeDb()});
    return true;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    const auto* parameter = FindParameter(name);
    // std::clamp lets NaN through, so it is turned away before it reaches the group.
    if (!parameter || std::isnan(value)) {
        return false;
    }
    parameter->group->SetVolumeDb(value);
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view name) const {
    const auto* parameter = FindParameter(name);
    if (!parameter) {
        return std::nullopt;
    }
    return parameter->group->VolumeDb();
}

bool AudioMixer::ClearFloat(std::string_view name) {
    const auto* parameter = FindParameter(name);
    if (!parameter) {
        return false;
    }
    parameter->group->SetVolumeDb(parameter->authored);
    return true;
}

float AudioMixer::ClampDecibels(float volumeDb) noexcept {
    return std::clamp(volumeDb, MinVolumeDb, MaxVolumeDb);
}

float AudioMixer::DecibelsToGain(float volumeDb) noexcept {
    // The formula alone would give 0.0001 at -80 dB; the floor is made full silence instead. Above
    // it, -20 dB gives 0.1 and 20 dB gives 10.
    if (volumeDb <= MinVolumeDb) {
        return 0.f;
    }
    return std::pow(10.f, volumeDb / 20.f);
}

float AudioMixer::GainToDecibels(float gain) noexcept {
    // log10 has no finite result here, so such gains map to the floor. A tiny positive gain ends
    // there too: 0.00001 computes to -100 dB and is clamped to -80.
    if (gain <= 0.f) {
        return MinVolumeDb;
    }
    return ClampDecibels(20.f * std::log10(gain));
}

// The result points into _parameters, so it must not be kept across ExposeVolume, which can
// reallocate the vector.
const AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) const {
    for (const auto& parameter : _parameters) {
        if (parameter.name == name) {
            return &parameter;
        }
    }
    return nullptr;
}

bool AudioMixer::Owns(const AudioMixerGroup* group) const {
    return std::any_of(_groups.begin(), _groups.end(), [group](const auto& own) { return own.get() == group; });
}

} // namespace Platform::Audio
