#pragma once

#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <string>

namespace Platform::Audio {

// Where sources send what they play. Sources keep the timing themselves (on the frame clock); a backend only
// makes the sound heard. Voice 0 means "nothing was started" and every call with it, or with a voice that
// already ended, does nothing.
class IAudioBackend {
public:
    using VoiceId = std::uint64_t;

    virtual ~IAudioBackend() = default;

    virtual std::string Name() const = 0;
    // False when nothing reaches a speaker (tests, a device that would not open).
    virtual bool IsAudible() const = 0;

    // Starts the clip from its beginning; `gain` is linear (0 silent, 1 as recorded), `pitch` scales the
    // playback rate.
    virtual VoiceId Play(const AudioClipPtr& clip, bool loop, float gain, float pitch) = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void Stop(VoiceId voice) = 0;

    // Once per frame: housekeeping such as forgetting voices that ended.
    virtual void Update() {}
};

} // namespace Platform::Audio
