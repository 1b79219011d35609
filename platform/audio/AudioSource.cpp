/*
 * Runs a source's clip and one-shots against the frame clock and mirrors them as backend voices.
 * Play sets up the playback state and starts a voice, or leaves that to Advance when there is a
 * delay. Each Update measures the time since the last one, moves the clip and one-shots forward
 * unless paused, and then pushes a changed gain. The clip and the one-shots share one clock and
 * one pause flag, so code that ends one of them has to consider the other before touching either.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Platform::Audio {

namespace {

// Staying above 0 keeps sounds moving forward, so a clip that does not loop still reaches its end.
constexpr float MinPitch = 0.01f;
constexpr float MaxPitch = 3.f;

std::int64_t Scale(std::int64_t ns, float factor) {
    return static_cast<std::int64_t>(std::llround(static_cast<double>(ns) * static_cast<double>(factor)));
}

} // namespace

// Stops the old voice first, so one reference never drives two. The backend is stored with the id
// because an id means something only to the backend that issued it.
void AudioSource::VoiceRef::Start(const AudioClipPtr& clip, bool loop, float gain, float pitch) {
    Stop();
    auto& system = AudioSystem::Current();
    backend = system.WeakBackend();
    id = system.Backend().Play(clip, loop, gain, pitch);
}

void AudioSource::VoiceRef::SetGain(float gain) const {
    if (auto locked = backend.lock(); locked && id != 0) {
        locked->SetGain(id, gain);
    }
}

void AudioSource::VoiceRef::Pause() const {
    if (auto locked = backend.lock(); locked && id != 0) {
        locked->Pause(id);
    }
}

void AudioSource::VoiceRef::Resume() const {
    if (auto locked = backend.lock(); locked && id != 0) {
        locked->Resume(id);
    }
}

void AudioSource::VoiceRef::Stop() {
    if (auto locked = backend.lock(); locked && id != 0) {
        locked->Stop(id);
    }
    backend.reset();
    id = 0;
}

// A VoiceRef does not stop its voice when destroyed, so each one is stopped by hand here.
AudioSource::~AudioSource() {
    _playback.voice.Stop();
    for (auto& oneShot : _playback.oneShots) {
        oneShot.voice.Stop();
    }
}

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == _clip) {
        return;
    }
    // Ends only the clip; one-shots already playing go on.
    StopClip();
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) noexcept {
    // NaN is handled first because std::clamp would pass it through.
    _volume = std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f);
}

void AudioSource::SetPitch(float pitch) noexcept {
    _pitch = std::isnan(pitch) ? 1.f : std::clamp(pitch, MinPitch, MaxPitch);
}

std::int64_t AudioSource::NowNs() noexcept {
    auto* engine = Engine::Engine::Current();
    return engine ? engine->UnscaledTimeNs() : 0;
}

void AudioSource::Play() {
    PlayDelayed(0.f);
}

void AudioSource::PlayDelayed(float delaySeconds) {
    if (!_clip) {
        return;
    }
    if (!HasGameObject() || !IsActiveAndEnabled()) {
        Core::Console::Warning("AudioSource: cannot play '" + _clip->Name() + "' on a disabled source");
        return;
    }
    StopClip();
    // StopClip leaves the pause on while one-shots are held. Playing lifts it for the whole
    // source, so they resume along with the new clip.
    if (_playback.paused) {
        _playback.paused = false;
        for (const auto& oneShot : _playback.oneShots) {
            oneShot.voice.Resume();
        }
    }
    _playback.playing = true;
    // Pitch is fixed for this run; a later SetPitch does not alter the timing of a voice already
    // started.
    _playback.playPitch = _pitch;
    _playback.positionNs = 0;
    _playback.delayNs =
        delaySeconds > 0 ? static_cast<std::int64_t>(std::llround(static_cast<double>(delaySeconds) * 1e9)) : 0;
    _playback.clockNs = NowNs();
    if (_playback.delayNs == 0) {
        StartVoice();
    }
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
    if (!clip) {
        return;
    }
    if (!HasGameObject() || !IsActiveAndEnabled()) {
        Core::Console::Warning("AudioSource: cannot play '" + clip->Name() + "' on a disabled source");
        return;
    }
    // On an idle source the clock restarts now, so the next Update does not charge earlier time to
    // this sound. If something already plays, the clock is left alone so that its elapsed time is
    // not lost.
    if (!_playback.playing && _playback.oneShots.empty()) {
        _playback.clockNs = NowNs();
    }
    OneShot oneShot{clip, std::max(0.f, volumeScale), _pitch, 0, {}};
    // Counted in clip time, not real time: a 1 s clip at pitch 2 loses 2 s of it per second and
    // ends after 0.5 s.
    oneShot.remainingNs = clip->LengthNs();
    oneShot.voice.Start(clip, false, EffectiveGain() * oneShot.volumeScale, oneShot.pitch);
    // A voice starts out running, so one added during a pause is held at once.
    if (_playback.paused) {
        oneShot.voice.Pause();
    }
    _playback.oneShots.push_back(std::move(oneShot));
}

void AudioSource::Pause() {
    // An idle source never becomes paused, so a later sound does not start out held.
    if (_playback.paused || (!_playback.playing && _playback.oneShots.empty())) {
        return;
    }
    _playback.paused = true;
    _playback.voice.Pause();
    for (const auto& oneShot : _playback.oneShots) {
        oneShot.voice.Pause();
    }
}

void AudioSource::UnPause() {
    if (!_playback.paused) {
        return;
    }
    _playback.paused = false;
    // Leaves the time spent paused out of the next Update.
    _playback.clockNs = NowNs();
    _playback.voice.Resume();
    for (const auto& oneShot : _playback.oneShots) {
        oneShot.voice.Resume();
    }
}

void AudioSource::Stop() {
    StopClip();
    for (auto& oneShot : _playback.oneShots) {
        oneShot.voice.Stop();
    }
    _playback.oneShots.clear();
    // StopClip ran while one-shots could still exist and may have kept the pause, so it is cleared
    // here.
    _playback.paused = false;
}

float AudioSource::EffectiveGain() const {
    if (_mute) {
        return 0.f;
    }
    return _volume * (_group ? _group->EffectiveGain() : 1.f);
}

void AudioSource::OnEnable() {
    if (_playOnAwake && _clip) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Update() {
    const auto now = NowNs();
    // NowNs() gives 0 without an engine, so the clock can appear to go back; that counts as no
    // time passed.
    const auto elapsed = std::max<std::int64_t>(0, now - _playback.clockNs);
    _playback.clockNs = now;
    if (!_playback.paused) {
        Advance(elapsed);
        AdvanceOneShots(elapsed);
    }
    PushGain();
}

void AudioSource::StartVoice() {
    // Remembers how the voice was started, since SetLoop can change _loop while it plays.
    _playback.voiceLoops = _loop;
    _playback.pushedGain = EffectiveGain();
    _playback.voice.Start(_clip, _playback.voiceLoops, _playback.pushedGain, _playback.playPitch);
}

void AudioSource::StopClip() {
    _playback.voice.Stop();
    _playback.playing = false;
    _playback.delayNs = 0;
    _playback.positionNs = 0;
    // The pause also holds one-shots, so it stays on while there are some.
    if (_playback.oneShots.empty()) {
        _playback.paused = false;
    }
}

void AudioSource::Advance(std::int64_t elapsedNs) {
    if (!_playback.playing || !_clip) {
        return;
    }
    if (_playback.delayNs > 0) {
        // Time beyond the delay counts as playing time: with 40 ms of delay left and 60 ms
        // elapsed, the voice starts and the position moves on by 20 ms, scaled by pitch.
        const auto waited = std::min(_playback.delayNs, elapsedNs);
        _playback.delayNs -= waited;
        elapsedNs -= waited;
        if (_playback.delayNs > 0) {
            return;
        }
        StartVoice();
    }
    _playback.positionNs += Scale(elapsedNs, _playback.playPitch);
    const auto length = _clip->LengthNs();
    if (_playback.positionNs < length) {
        return;
    }
    // Looping is checked only at the end, so switching it off lets the current pass finish.
    if (!_loop) {
        StopClip();
        return;
    }
    // Keeps the overshoot: a 2 s clip at 2.5 s goes on from 0.5 s. An empty clip stays at 0, which
    // avoids a modulo by zero.
    _playback.positionNs = length > 0 ? _playback.positionNs % length : 0;
    // Looping was switched on after the voice started: the voice has ended, so start a looping one.
    if (!_playback.voiceLoops) {
        StartVoice();
    }
}

void AudioSource::AdvanceOneShots(std::int64_t elapsedNs) {
    for (auto& oneShot : _playback.oneShots) {
        oneShot.remainingNs -= Scale(elapsedNs, oneShot.pitch);
        if (oneShot.remainingNs <= 0) {
            // Must happen before the erase below, which would drop the id and leave the voice
            // beyond reach.
            oneShot.voice.Stop();
        }
    }
    std::erase_if(_playback.oneShots, [](const OneShot& oneShot) { return oneShot.remainingNs <= 0; });
    if (!_playback.playing && _playback.oneShots.empty()) {
        _playback.paused = false;
    }
}

void AudioSource::PushGain() {
    const float gain = EffectiveGain();
    // Skips the backend calls when nothing changed. The initial -1 matches no real gain, so the
    // first comparison always differs.
    if (gain == _playback.pushedGain) {
        return;
    }
    _playback.pushedGain = gain;
    _playback.voice.SetGain(gain);
    for (const auto& oneShot : _playback.oneShots) {
        oneShot.voice.SetGain(gain * oneShot.volumeScale);
    }
}

} // namespace Platform::Audio
