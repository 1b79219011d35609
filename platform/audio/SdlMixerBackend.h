#pragma once

#include "platform/audio/IAudioBackend.h"

#include <cstddef>
#include <memory>
#include <string>

namespace Platform::Audio {

// Sound through SDL_mixer: one mixer channel per voice, clips converted once to the device's format (and
// resampled for pitch) and kept while they live. A long clip (music) is made ready on a worker thread,
// synthesised and converted there, so Play never holds the frame up: its voice exists at once and starts
// sounding at the first Update after the clip is ready, with the gain and pause it has been given meanwhile.
// SDL_AUDIODRIVER chooses the driver as usual ("dummy" opens a device that discards everything). When the
// device cannot open, the backend stays silent and says why.
class SdlMixerBackend final : public IAudioBackend {
public:
    struct Settings {
        int frequency = 44100;
        int channels = 2;
        // About 12 ms at 44.1 kHz. Closing the device waits for the device thread to play out two buffers,
        // so a longer one makes the game's exit wait too.
        int bufferFrames = 512;
        // Mixer channels to start with; more are added when every one is busy.
        int voices = 32;
        // Clips longer than this (in seconds) are made ready on a worker thread.
        double preparedAsideSeconds = 2.0;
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

    // Voices still sounding (or paused, or waiting for their clip to be ready).
    std::size_t ActiveVoiceCount() const;
    // Converted clips held for reuse, those still being made ready included.
    std::size_t CachedClipCount() const;
    // Clips a worker is still making ready.
    std::size_t PreparingClipCount() const;
    // Waits until no worker is making a clip ready, then starts the voices that waited for them (tests and
    // tools; the game never waits).
    void FinishPreparations();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace Platform::Audio
