#pragma once

#include "platform/audio/IAudioBackend.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace Platform::Audio {

// Plays nothing but remembers what it was asked, so tests can see what a speaker would get. Voices last
// until stopped: ending a sound is the sources' job.
class SilentBackend final : public IAudioBackend {
public:
    struct Voice {
        AudioClipPtr clip;
        bool loop = false;
        float gain = 1.f;
        float pitch = 1.f;
        bool paused = false;
    };

    std::string Name() const override { return "silent"; }
    bool IsAudible() const override { return false; }

    VoiceId Play(const AudioClipPtr& clip, bool loop, float gain, float pitch) override;
    void SetGain(VoiceId voice, float gain) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void Stop(VoiceId voice) override;

    // The voices not yet stopped, by id (ascending: in the order they started).
    const std::map<VoiceId, Voice>& Voices() const noexcept { return _voices; }
    const Voice* Find(VoiceId voice) const;
    // Names of the clips of the voices not yet stopped, in the order they started.
    std::vector<std::string> PlayingClipNames() const;
    std::size_t StartedCount() const noexcept { return _started; }

private:
    std::map<VoiceId, Voice> _voices;
    VoiceId _nextId = 1;
    std::size_t _started = 0;
};

} // namespace Platform::Audio
