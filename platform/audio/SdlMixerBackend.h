#pragma once

#include "platform/audio/IAudioBackend.h"

#include <cstddef>
#include <memory>
#include <string>

namespace Platform::Audio {

// Sound through SDL_mixer: one mixer channel per voice, clips converted once to the device's format (and
// resampled for pitch) and kept while they live. SDL_AUDIODRIVER chooses the driver as usual ("dummy" opens
// a device that discards everything). When the device cannot open, the backend stays silent and says why.
class SdlMixerBackend final : public IAudioBackend {
public:
    struct Settings {
        int frequency = 44100;
        int channels = 2;
        int bufferFrames = 1024;
        // Mixer channels to start with; more are added when every one is busy.
        int voices = 32;
    };

    SdlMixerBackend();
    explicit SdlMixerBackend(Settings settings);
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    std::string Name() const override;
    bool IsAudible() const override;
    // Empty when the device opened.
    const std::string& FailureReason() const;

    VoiceId Play(const AudioClipPtr& clip, bool loop, float gain, float pitch) override;
    void SetGain(VoiceId voice, float gain) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    void Update() override;

    // Voices still sounding (or paused).
    std::size_t ActiveVoiceCount() const;
    // Converted clips held for reuse.
    std::size_t CachedClipCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace Platform::Audio
