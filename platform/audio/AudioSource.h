#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/audio/IAudioBackend.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Platform::Audio {

// Plays clips on a scene object. The source keeps its own time on the engine's unscaled frame clock (sound
// does not slow down with the game), so clip lengths decide when sounds end whether or not a device is there;
// the backend only makes them heard. The time advances in the source's Update, so it runs while the source is
// enabled on an active object; disabling it stops everything it plays.
//
// Besides its clip, a source plays any number of one-shots, which mix with each other and with the clip,
// end by themselves, and are paused and stopped with the source.
class AudioSource final : public Engine::ComponentT<AudioSource> {
public:
    AudioSource() = default;
    // A copy takes the settings, not what is playing.
    AudioSource(const AudioSource& other) = default;
    ~AudioSource() override;

    const AudioClipPtr& Clip() const noexcept { return _clip; }
    // A different clip stops what the source was playing.
    void SetClip(AudioClipPtr clip);
    bool Loop() const noexcept { return _loop; }
    void SetLoop(bool loop) noexcept { _loop = loop; }
    // Linear, 0 to 1.
    float Volume() const noexcept { return _volume; }
    void SetVolume(float volume) noexcept;
    // Playback rate (0.01 to 3); it shortens or lengthens sounds started after it is set.
    float Pitch() const noexcept { return _pitch; }
    void SetPitch(float pitch) noexcept;
    bool Mute() const noexcept { return _mute; }
    void SetMute(bool mute) noexcept { _mute = mute; }
    // Starts the clip whenever the source becomes enabled on an active object.
    bool PlayOnAwake() const noexcept { return _playOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) noexcept { _playOnAwake = playOnAwake; }
    const std::shared_ptr<AudioMixerGroup>& OutputAudioMixerGroup() const noexcept { return _group; }
    void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) noexcept { _group = std::move(group); }

    // Plays the clip from its start (again, when it already plays). Nothing without a clip or while the
    // source is not enabled on an active object (a warning says so).
    void Play();
    // The same after `delaySeconds` (counted like playing time: paused while the source is paused).
    void PlayDelayed(float delaySeconds);
    // Plays `clip` once on top of whatever plays, scaled by `volumeScale`.
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.f);
    // Holds the clip and the one-shots where they are (one-shots started meanwhile wait too); nothing when
    // nothing plays.
    void Pause();
    void UnPause();
    // Ends the clip and every one-shot; the time goes back to 0.
    void Stop();

    // The clip is playing or waiting for its delay, and not paused.
    bool IsPlaying() const noexcept { return _playback.playing && !_playback.paused; }
    bool IsPaused() const noexcept { return _playback.paused; }
    // Seconds into the clip (0 while the delay runs).
    float Time() const noexcept { return static_cast<float>(static_cast<double>(_playback.positionNs) / 1e9); }
    std::int64_t TimeNs() const noexcept { return _playback.positionNs; }
    std::size_t OneShotCount() const noexcept { return _playback.oneShots.size(); }
    // Volume times the mixer groups' gains; 0 when muted.
    float EffectiveGain() const;
    // The backend's voice of the clip, 0 while nothing sounds.
    IAudioBackend::VoiceId Voice() const noexcept { return _playback.voice.id; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct VoiceRef {
        std::weak_ptr<IAudioBackend> backend;
        IAudioBackend::VoiceId id = 0;

        void Start(const AudioClipPtr& clip, bool loop, float gain, float pitch);
        void SetGain(float gain) const;
        void Pause() const;
        void Resume() const;
        void Stop();
    };
    struct OneShot {
        AudioClipPtr clip;
        float volumeScale = 1.f;
        float pitch = 1.f;
        std::int64_t remainingNs = 0;
        VoiceRef voice;
    };

    static std::int64_t NowNs() noexcept;
    void StartVoice();
    void StopClip();
    void Advance(std::int64_t elapsedNs);
    void AdvanceOneShots(std::int64_t elapsedNs);
    void PushGain();

    AudioClipPtr _clip;
    std::shared_ptr<AudioMixerGroup> _group;
    float _volume = 1.f;
    float _pitch = 1.f;
    bool _loop = false;
    bool _mute = false;
    bool _playOnAwake = true;

    // What is playing; a copy starts silent.
    struct Playback {
        // The clip plays (or waits for its delay); independent of the pause, which holds one-shots too.
        bool playing = false;
        bool paused = false;
        std::int64_t delayNs = 0;
        std::int64_t positionNs = 0;
        std::int64_t clockNs = 0;
        float playPitch = 1.f;
        VoiceRef voice;
        bool voiceLoops = false;
        float pushedGain = -1.f;
        std::vector<OneShot> oneShots;
    };
    Engine::PerInstance<Playback> _playback;
};

} // namespace Platform::Audio
