#pragma once

#include "platform/audio/AudioClip.h"
#include "framework/audio/IAudioService.h"

#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Testing {

// Records the one-shots by clip name, the tracked sounds with their tokens and the stops; everything else is
// silent.
// With a journal, each one-shot is also written there as "sound:<name>", so a test can see it among its other
// events.
class RecordingAudioService final : public Audio::IAudioService {
public:
    explicit RecordingAudioService(std::vector<std::string>* journal = nullptr) : _journal(journal) {}

    // A tracked sound as it was asked for.
    struct TrackedSound {
        std::string name;
        bool loop = false;
        Platform::Tasks::CancellationToken token;
    };

    std::vector<std::string> oneShots;
    std::vector<TrackedSound> sounds;
    // The clips StopSound was asked to stop, by name.
    std::vector<std::string> stopped;

    std::shared_ptr<Platform::Audio::AudioMixerGroup> GetAudioMixerGroup(Audio::AudioChannel) override {
        return nullptr;
    }
    bool IsMute(Audio::AudioChannel) override { return false; }
    void ToggleMute(Audio::AudioChannel) override {}
    void PlayOneShot(Audio::AudioClipPtr clip) override {
        oneShots.push_back(clip->Name());
        if (_journal) {
            _journal->push_back("sound:" + clip->Name());
        }
    }
    void PlaySound(Audio::AudioClipPtr clip, bool loop, float, Platform::Tasks::CancellationToken token) override {
        sounds.push_back({clip ? clip->Name() : std::string(), loop, std::move(token)});
    }
    Platform::Tasks::Task<> PlaySoundAsync(Audio::AudioClipPtr, float, Platform::Tasks::CancellationToken) override {
        return Platform::Tasks::CompletedTask();
    }
    void PlaySoundSequence(Platform::Tasks::CancellationToken, std::vector<Audio::AudioClipPtr>) override {}
    Platform::Tasks::Task<> PlaySoundSequenceAsync(Platform::Tasks::CancellationToken,
                                                   std::vector<Audio::AudioClipPtr>) override {
        return Platform::Tasks::CompletedTask();
    }
    void StopSound(Audio::AudioClipPtr clip) override { stopped.push_back(clip ? clip->Name() : std::string()); }
    void PlayMusic(Audio::AudioClipPtr, Platform::Tasks::CancellationToken) override {}
    void PauseMusic() override {}
    void UnPauseMusic() override {}
    void StopMusic() override {}

private:
    std::vector<std::string>* _journal;
};

} // namespace Quillmoor::Fablegrove::Testing
