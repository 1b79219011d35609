/*
 * Keeps a table of voices in place of sound: Play adds an entry, the setters edit it and Stop
 * removes it. No playing time is tracked, so even an unlooped voice stays until stopped.
 */
#include "platform/audio/SilentBackend.h"

namespace Platform::Audio {

IAudioBackend::VoiceId SilentBackend::Play(const AudioClipPtr& clip, bool loop, float gain, float pitch) {
    // Id 0 means no voice; a null clip takes no id and does not count as started.
    if (!clip) {
        return 0;
    }
    const auto id = _nextId++;
    _voices.emplace(id, Voice{clip, loop, gain, pitch, false});
    ++_started;
    return id;
}

void SilentBackend::SetGain(VoiceId voice, float gain) {
    if (auto found = _voices.find(voice); found != _voices.end()) {
        found->second.gain = gain;
    }
}

void SilentBackend::Pause(VoiceId voice) {
    if (auto found = _voices.find(voice); found != _voices.end()) {
        found->second.paused = true;
    }
}

void SilentBackend::Resume(VoiceId voice) {
    if (auto found = _voices.find(voice); found != _voices.end()) {
        found->second.paused = false;
    }
}

void SilentBackend::Stop(VoiceId voice) {
    _voices.erase(voice);
}

// The pointer holds until that voice is stopped, as map entries do not move.
const SilentBackend::Voice* SilentBackend::Find(VoiceId voice) const {
    auto found = _voices.find(voice);
    return found == _voices.end() ? nullptr : &found->second;
}

std::vector<std::string> SilentBackend::PlayingClipNames() const {
    std::vector<std::string> names;
    for (const auto& [id, voice] : _voices) {
        names.push_back(voice.clip->Name());
    }
    return names;
}

} // namespace Platform::Audio
