#pragma once

#include "framework/audio/IAudioService.h"
#include "framework/common/bases/AService.h"
#include "framework/common/storage/ILocalStorage.h"
#include "framework/logging/Log.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "presentation/audio/AudioChannelConfig.h"
#include "presentation/audio/AudioSourcePool.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Audio {
class AudioMixer;
class AudioSource;
} // namespace Platform::Audio

namespace Quillmoor::Fablegrove::Audio {

// The process-wide sound player. At start it finds each channel's mixer group, applies the saved level and
// takes two sources for good: the looping music source and the shared one-shot source. Tracked sounds each
// take a pooled source until they stop; several sounds of one clip may play at once and StopSound ends them
// all. Everything still playing stops when the service is disposed.
class AudioService final : public Common::AService, public IAudioService {
public:
    using Pool = AudioSourcePool;
    using Interfaces = Platform::Di::Types<IAudioService, Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<Platform::Di::Arg<std::shared_ptr<Platform::Audio::AudioMixer>>, Pool,
                                       Common::ILocalStorage>;

    // The mute level, in decibels.
    static constexpr float MinVolume = -80.f;
    // Preferences key of a channel's level; the channel's name goes in the placeholder.
    static constexpr const char* VolumeKey = "Volume_{0}";

    AudioService(std::shared_ptr<Platform::Audio::AudioMixer> audioMixer, std::shared_ptr<Pool> audioSourcePool,
                 std::shared_ptr<Common::ILocalStorage> localStorage);
    ~AudioService() override;

    void Initialize() override;
    void Dispose() override;

    std::shared_ptr<Platform::Audio::AudioMixerGroup> GetAudioMixerGroup(AudioChannel channel) override;
    bool IsMute(AudioChannel channel) override;
    void ToggleMute(AudioChannel channel) override;

    void PlayOneShot(AudioClipPtr clip) override;
    void PlaySound(AudioClipPtr clip, bool loop = false, float delay = 0.f,
                   Platform::Tasks::CancellationToken cancellationToken = {}) override;
    Platform::Tasks::Task<> PlaySoundAsync(AudioClipPtr clip, float delay = 0.f,
                                           Platform::Tasks::CancellationToken cancellationToken = {}) override;
    using IAudioService::PlaySoundSequence;
    using IAudioService::PlaySoundSequenceAsync;
    void PlaySoundSequence(Platform::Tasks::CancellationToken cancellationToken,
                           std::vector<AudioClipPtr> clips) override;
    Platform::Tasks::Task<> PlaySoundSequenceAsync(Platform::Tasks::CancellationToken cancellationToken,
                                                   std::vector<AudioClipPtr> clips) override;
    void StopSound(AudioClipPtr clip) override;

    void PlayMusic(AudioClipPtr clip, Platform::Tasks::CancellationToken cancellationToken = {}) override;
    void PauseMusic() override;
    void UnPauseMusic() override;
    void StopMusic() override;

    // The music source and the one-shot source, for tests and the debug panel.
    Platform::Audio::AudioSource* MusicSource() const;
    Platform::Audio::AudioSource* SfxSource() const;
    // Tracked sounds now playing with that clip name.
    std::size_t PlayingSoundCount(const std::string& clipName) const;

    static std::string VolumeKeyOf(AudioChannel channel);
    static const Log& GetLog();

private:
    struct TrackedSound {
        std::uint64_t Id = 0;
        Platform::Engine::Ref<Platform::Audio::AudioSource> Source;
        Platform::Tasks::CancellationTokenSource Cts;
        Platform::Core::Subscription StopRegistration;
    };

    float GetVolume(AudioChannel channel) const;
    bool SetVolume(AudioChannel channel, float volume);
    void SaveVolume(AudioChannel channel, float volume);
    float GetDefaultVolume(AudioChannel channel) const;
    Platform::Audio::AudioSource& GetAudioSource(AudioChannel channel);
    void ReleaseAudioSource(Platform::Audio::AudioSource& source);
    void StopTrackedSound(const std::string& clipName, std::uint64_t id);
    void ReleaseMusicCts();

    // These run in the service's scope.
    Platform::Tasks::Task<> DelayedStopAsync(float delay, Platform::Tasks::CancellationTokenSource cts,
                                             std::string clipName, std::uint64_t id);
    Platform::Tasks::Task<> WaitForSoundAsync(AudioClipPtr clip, float delay,
                                              Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> RunSequenceAsync(Platform::Tasks::CancellationToken cancellationToken,
                                             std::vector<AudioClipPtr> clips);

    std::map<AudioChannel, AudioChannelConfig> _mapChannelConfigs;
    Platform::Engine::Ref<Platform::Audio::AudioSource> _musicSource;
    std::optional<Platform::Tasks::CancellationTokenSource> _musicCts;
    Platform::Core::Subscription _musicStopRegistration;
    Platform::Engine::Ref<Platform::Audio::AudioSource> _sfxSource;
    // One entry per sound now playing, by clip name; sounds of one clip each keep their own stop.
    std::map<std::string, std::vector<TrackedSound>> _soundCts;
    std::uint64_t _nextSoundId = 1;
    std::shared_ptr<Platform::Audio::AudioMixer> _audioMixer;
    std::shared_ptr<Pool> _audioSourcePool;
    std::shared_ptr<Common::ILocalStorage> _localStorage;
    // The service's lifetime, linked into every sound and the music so that Dispose stops them; none
    // before Initialize.
    Platform::Tasks::CancellationToken _serviceToken;
};

} // namespace Quillmoor::Fablegrove::Audio
