/*
 * Plays music on one lasting source and tracked sounds on pooled ones, and uses cancellation to
 * tie each playback to its caller and to the service. Initialize has to run first: it takes the
 * service's token, records the authored levels and claims the two lasting sources. PlaySound links
 * the caller's token with the service's, and cancelling that link leads to StopTrackedSound, which
 * returns the source to the pool; a sound that does not loop also gets there through a timer.
 * Music follows the same pattern with a single cancellation source, replaced on each change of
 * track.
 */
#include "presentation/audio/AudioService.h"

#include "framework/logging/LogManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/Waits.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <utility>

namespace Quillmoor::Fablegrove::Audio {

using Platform::Audio::AudioSource;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::CancellationTokenSource;
using Platform::Tasks::Outcome;
using Platform::Tasks::Task;

namespace {

constexpr AudioChannel Channels[] = {AudioChannel::Music, AudioChannel::Sfx};

// The enumerator's name is the key for the mixer group, the volume parameter and the saved level,
// so renaming a channel breaks all three lookups.
std::string NameOf(AudioChannel channel) {
    return std::string(Platform::Json::EnumToString(channel));
}

std::string GroupName(const std::shared_ptr<Platform::Audio::AudioMixerGroup>& group) {
    return group ? group->Name() : "none";
}

// Rounds to the nearest millisecond, halves upwards: 0.0625 s is 62.5 ms and becomes 63. Zero and
// negative times give 0.
std::int64_t ToMilliseconds(float seconds) {
    return seconds > 0 ? static_cast<std::int64_t>(std::llround(static_cast<double>(seconds) * 1000.0)) : 0;
}

} // namespace

AudioService::AudioService(std::shared_ptr<Platform::Audio::AudioMixer> audioMixer,
                           std::shared_ptr<Pool> audioSourcePool, std::shared_ptr<Common::ILocalStorage> localStorage)
    : _audioMixer(std::move(audioMixer)), _audioSourcePool(std::move(audioSourcePool)),
      _localStorage(std::move(localStorage)) {}

AudioService::~AudioService() = default;

const Log& AudioService::GetLog() {
    static const Log log = LogManager::GetLogger(LogChannels::Audio);
    return log;
}

// Music gives "Volume_Music". Changing the format or the name would leave levels already saved
// unread.
std::string AudioService::VolumeKeyOf(AudioChannel channel) {
    return fmt::format(fmt::runtime(VolumeKey), NameOf(channel));
}

void AudioService::Initialize() {
    AService::Initialize();
    // Taken before anything can play, because each sound and the music link to this token.
    _serviceToken = CancelWithService();
    for (const auto channel : Channels) {
        const auto name = NameOf(channel);
        std::vector<std::shared_ptr<Platform::Audio::AudioMixerGroup>> groups;
        if (_audioMixer) {
            groups = _audioMixer->FindMatchingGroups(name);
        }
        if (groups.empty()) {
            GetLog().Error(fmt::format("Failed to find audio mixer group: {0}", name));
            // The channel gets no config and its saved level is not applied; its sources are then
            // spawned with a null group.
            continue;
        }
        if (groups.size() > 1) {
            GetLog().Warning(fmt::format("To many audio mixer groups: {0}", name));
        }
        // The authored level must be read before SetVolume overwrites it with the saved one, or
        // un-muting would go back to the saved level, which may be the mute level itself. With
        // nothing saved, the authored level is simply set again.
        const float defaultVolume = GetVolume(channel);
        _mapChannelConfigs.insert_or_assign(channel, AudioChannelConfig{groups.front(), defaultVolume});
        SetVolume(channel, _localStorage->GetFloat(VolumeKeyOf(channel), defaultVolume));
    }
    // Done after the loop, since GetAudioSource looks up the group in the configs filled there.
    auto& music = GetAudioSource(AudioChannel::Music);
    music.SetLoop(true);
    _musicSource = &music;
    _sfxSource = &GetAudioSource(AudioChannel::Sfx);
}

void AudioService::Dispose() {
    // Cancelling the lifetime stops the music and every tracked sound through their own registrations.
    AService::Dispose();
    // Finds nothing to do when StopMusic has already run and let go of the source.
    ReleaseMusicCts();
}

std::shared_ptr<Platform::Audio::AudioMixerGroup> AudioService::GetAudioMixerGroup(AudioChannel channel) {
    auto found = _mapChannelConfigs.find(channel);
    return found == _mapChannelConfigs.end() ? nullptr : found->second.Group;
}

// An exact comparison: -80 is muted, -79.9 is not. It works because muting writes this same
// constant.
bool AudioService::IsMute(AudioChannel channel) {
    return GetVolume(channel) == MinVolume;
}

// Switches between the mute level and the authored one, not the level heard before. With an
// authored level of -6, the first call sets -80 and the second sets -6. The new level is saved
// only when the mixer took it, so storage does not get ahead of what is heard.
void AudioService::ToggleMute(AudioChannel channel) {
    const float volume = GetVolume(channel) != MinVolume ? MinVolume : GetDefaultVolume(channel);
    if (SetVolume(channel, volume)) {
        SaveVolume(channel, volume);
    }
}

// A missing mixer or parameter reads as 0 dB, so such a channel counts as not muted.
float AudioService::GetVolume(AudioChannel channel) const {
    if (!_audioMixer) {
        return 0.f;
    }
    return _audioMixer->GetFloat(NameOf(channel)).value_or(0.f);
}

bool AudioService::SetVolume(AudioChannel channel, float volume) {
    const bool accepted = _audioMixer && _audioMixer->SetFloat(NameOf(channel), volume);
    if (!accepted) {
        GetLog().Error(fmt::format("Failed to set {0} volume to {1}", NameOf(channel), volume));
    }
    return accepted;
}

void AudioService::SaveVolume(AudioChannel channel, float volume) {
    _localStorage->SetFloat(VolumeKeyOf(channel), volume);
}

float AudioService::GetDefaultVolume(AudioChannel channel) const {
    auto found = _mapChannelConfigs.find(channel);
    if (found == _mapChannelConfigs.end()) {
        GetLog().Error(fmt::format("Failed to get audio channel settings: {0}", NameOf(channel)));
        return 0.f;
    }
    return found->second.DefaultVolume;
}

// The source stays taken until ReleaseAudioSource. Music and one-shot sources are kept, while
// tracked sounds hand theirs back.
AudioSource& AudioService::GetAudioSource(AudioChannel channel) {
    const auto name = NameOf(channel);
    GetLog().Info(fmt::format("Get audio source: {0}", name));
    auto& source = _audioSourcePool->Spawn(GetAudioMixerGroup(channel));
    source.GetGameObject().SetName(name);
    return source;
}

void AudioService::ReleaseAudioSource(AudioSource& source) {
    GetLog().Info("Release audio source: " + GroupName(source.OutputAudioMixerGroup()));
    _audioSourcePool->Despawn(source);
}

// Shares the one-shot source and is not tracked, so StopSound and PlayingSoundCount know nothing
// of these sounds.
void AudioService::PlayOneShot(AudioClipPtr clip) {
    if (!clip) {
        GetLog().Error("Failed to play one shot: clip is null");
        return;
    }
    GetLog().Info("Play one shot: " + clip->Name());
    if (auto* source = _sfxSource.Get()) {
        source->PlayOneShot(std::move(clip));
    }
}

void AudioService::PlaySound(AudioClipPtr clip, bool loop, float delay, CancellationToken cancellationToken) {
    if (!clip) {
        GetLog().Error("Failed to play sound: clip is null");
        return;
    }
    const auto& name = clip->Name();
    // A loop is refused while any sound of that clip name is tracked, looping or not. Sounds that
    // do not loop may overlap freely.
    if (loop && PlayingSoundCount(name) > 0) {
        GetLog().Warning("Attempt to play same loop sound: " + name);
        return;
    }
    GetLog().Info(fmt::format("Play sound: {0}, loop={1}, delay={2}", name, loop ? "True" : "False", delay));
    auto& source = GetAudioSource(AudioChannel::Sfx);
    // Replaces the channel name given by GetAudioSource with the clip's; the pool resets it on
    // release.
    source.GetGameObject().SetName(name);
    source.SetClip(clip);
    source.SetLoop(loop);

    // The id tells apart sounds of one clip: with ids 1 and 2 playing under one name, stopping 1
    // leaves 2 alone.
    const auto id = _nextSoundId++;
    auto cts = CancellationTokenSource::CreateLinkedTokenSource(cancellationToken, _serviceToken);
    auto& sounds = _soundCts[name];
    // The entry goes in before the cancellation check, because StopTrackedSound finds the source
    // to release through it.
    sounds.push_back(TrackedSound{id, Platform::Engine::Ref<AudioSource>(source), cts, {}});
    if (cts.IsCancellationRequested()) {
        // The caller gave up before the sound began.
        StopTrackedSound(name, id);
        return;
    }
    // Registered only once the token is known not to be cancelled. A callback run at once would
    // erase the entry this line assigns to.
    sounds.back().StopRegistration = cts.Token().Register([this, name, id] { StopTrackedSound(name, id); });

    if (delay > 0) {
        source.PlayDelayed(delay);
    } else {
        source.Play();
    }
    // A loop gets no timer and lasts until its token is cancelled. Otherwise the stop is due after
    // delay plus length: a 2.5 s clip delayed by 0.5 s is stopped after 3 s.
    if (!loop) {
        Scope()
            .Start(&AudioService::DelayedStopAsync, this, clip->Length() + std::max(0.f, delay), cts, name, id)
            .Forget(GetLog());
    }
}

Task<> AudioService::DelayedStopAsync(float delay, CancellationTokenSource cts, std::string clipName,
                                      std::uint64_t id) {
    if (delay > 0) {
        const auto waited = co_await Outcome(Platform::Tasks::Delay(ToMilliseconds(delay), cts.Token()));
        if (waited.IsCanceled()) {
            // Stopped early: the cancellation already ran the stop.
            co_return;
        }
        waited.ThrowIfFailed();
    }
    // Checked again because a cancelled sound has already been removed, and a second stop would
    // only log an error.
    if (!cts.IsCancellationRequested()) {
        StopTrackedSound(clipName, id);
    }
}

// The common end of a tracked sound, whether by timer or cancellation. The entry is moved out of
// the map before the source is released and the cancellation source disposed, so the map no longer
// lists the sound while that happens. An unknown id is logged and changes nothing.
void AudioService::StopTrackedSound(const std::string& clipName, std::uint64_t id) {
    auto sounds = _soundCts.find(clipName);
    std::optional<TrackedSound> sound;
    if (sounds != _soundCts.end()) {
        auto& list = sounds->second;
        auto found = std::find_if(list.begin(), list.end(), [id](const TrackedSound& s) { return s.Id == id; });
        if (found != list.end()) {
            sound = std::move(*found);
            list.erase(found);
        }
        // Empty lists are dropped, so the map holds only names that are playing.
        if (list.empty()) {
            _soundCts.erase(sounds);
        }
    }
    if (!sound) {
        GetLog().Error("Failed to remove playing sound: " + clipName);
        return;
    }
    if (auto* source = sound->Source.Get()) {
        ReleaseAudioSource(*source);
    }
    GetLog().Info("Stop sound: " + clipName);
    sound->Cts.Dispose();
}

void AudioService::StopSound(AudioClipPtr clip) {
    if (!clip) {
        GetLog().Error("Failed to stop sound: clip is null");
        return;
    }
    auto sounds = _soundCts.find(clip->Name());
    if (sounds == _soundCts.end() || sounds->second.empty()) {
        GetLog().Error("Failed to find playing sound: " + clip->Name());
        return;
    }
    // Each cancellation removes its own entry, so cancel from a copy.
    std::vector<CancellationTokenSource> playing;
    for (const auto& sound : sounds->second) {
        playing.push_back(sound.Cts);
    }
    for (auto& cts : playing) {
        cts.Cancel();
    }
}

std::size_t AudioService::PlayingSoundCount(const std::string& clipName) const {
    auto sounds = _soundCts.find(clipName);
    return sounds == _soundCts.end() ? 0 : sounds->second.size();
}

Task<> AudioService::PlaySoundAsync(AudioClipPtr clip, float delay, CancellationToken cancellationToken) {
    return Scope().Start(&AudioService::WaitForSoundAsync, this, std::move(clip), delay, std::move(cancellationToken));
}

// Starts the sound and then waits for delay plus length on a timer of its own. That timer is
// linked to the caller and the service but not to the tracked entry, so StopSound silences the
// source without shortening this wait.
Task<> AudioService::WaitForSoundAsync(AudioClipPtr clip, float delay, CancellationToken cancellationToken) {
    PlaySound(clip, false, delay, cancellationToken);
    // Tested after PlaySound so that a null clip is still logged there; the length below needs a
    // clip.
    if (!clip) {
        co_return;
    }
    auto cts = CancellationTokenSource::CreateLinkedTokenSource(cancellationToken, _serviceToken);
    const auto waited =
        co_await Outcome(Platform::Tasks::Delay(ToMilliseconds(std::max(0.f, delay) + clip->Length()), cts.Token()));
    // A cancelled sound simply ends early.
    if (waited.IsFaulted()) {
        waited.ThrowIfFailed();
    }
    cts.Dispose();
}

void AudioService::PlaySoundSequence(CancellationToken cancellationToken, std::vector<AudioClipPtr> clips) {
    PlaySoundSequenceAsync(std::move(cancellationToken), std::move(clips)).Forget(GetLog());
}

Task<> AudioService::PlaySoundSequenceAsync(CancellationToken cancellationToken, std::vector<AudioClipPtr> clips) {
    return Scope().Start(&AudioService::RunSequenceAsync, this, std::move(cancellationToken), std::move(clips));
}

// Plays the clips one after another, each awaited in full: clips of 1 s and 2 s take about 3 s. A
// null clip is logged and skipped without a wait.
Task<> AudioService::RunSequenceAsync(CancellationToken cancellationToken, std::vector<AudioClipPtr> clips) {
    // Linked to the service too: once it is disposed the sequence must not start another sound.
    auto cts = CancellationTokenSource::CreateLinkedTokenSource(cancellationToken, _serviceToken);
    for (auto& clip : clips) {
        if (cts.IsCancellationRequested()) {
            break;
        }
        // Passing the linked token lets one cancellation end the current sound and, at the next
        // check, the loop.
        co_await PlaySoundAsync(std::move(clip), 0.f, cts.Token());
    }
    cts.Dispose();
}

void AudioService::PlayMusic(AudioClipPtr clip, CancellationToken cancellationToken) {
    if (!clip) {
        GetLog().Error("Failed to play music: clip is null");
        return;
    }
    auto* music = _musicSource.Get();
    // Compared by name. Paused music keeps its clip, so asking for the same track again leaves it
    // paused; StopMusic clears the clip, and the track can then be played anew.
    if (music && music->Clip() && music->Clip()->Name() == clip->Name()) {
        GetLog().Warning("Attempt to play same music: " + clip->Name());
        return;
    }
    if (_musicCts) {
        // A copy, since the stop it runs lets go of the member.
        auto current = *_musicCts;
        current.Cancel();
    }
    auto cts = CancellationTokenSource::CreateLinkedTokenSource(cancellationToken, _serviceToken);
    // The old track is already stopped here, so a token cancelled beforehand leaves silence.
    if (cts.IsCancellationRequested()) {
        return;
    }
    if (!music) {
        GetLog().Error("Failed to play music: no audio source");
        return;
    }
    // Stored before the callback is registered, so that StopMusic finds the source it has to
    // release.
    _musicCts = cts;
    _musicStopRegistration = cts.Token().Register([this] { StopMusic(); });
    music->SetClip(clip);
    music->Play();
    GetLog().Info("Play music: " + clip->Name());
}

void AudioService::PauseMusic() {
    auto* music = _musicSource.Get();
    if (!music || !music->Clip()) {
        return;
    }
    music->Pause();
    GetLog().Info("Pause music: " + music->Clip()->Name());
}

void AudioService::UnPauseMusic() {
    auto* music = _musicSource.Get();
    if (!music || !music->Clip()) {
        return;
    }
    music->UnPause();
    GetLog().Info("UnPause music: " + music->Clip()->Name());
}

// Serves both direct calls and the cancellation callback. Clearing the clip marks the music as
// stopped for PlayMusic, PauseMusic and UnPauseMusic.
void AudioService::StopMusic() {
    auto* music = _musicSource.Get();
    if (music && music->Clip()) {
        GetLog().Info("Stop music: " + music->Clip()->Name());
        music->Stop();
        music->SetClip(nullptr);
    }
    ReleaseMusicCts();
}

// The registration goes first so that no later cancellation calls StopMusic for a finished track.
// The member is emptied before the disposal, and a repeated call does nothing.
void AudioService::ReleaseMusicCts() {
    _musicStopRegistration.Dispose();
    if (_musicCts) {
        auto cts = std::move(*_musicCts);
        _musicCts.reset();
        cts.Dispose();
    }
}

AudioSource* AudioService::MusicSource() const {
    return _musicSource.Get();
}

AudioSource* AudioService::SfxSource() const {
    return _sfxSource.Get();
}

} // namespace Quillmoor::Fablegrove::Audio
