#pragma once

#include "platform/audio/AudioClip.h"
#include "framework/audio/IAudioService.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Testing {

// Records the one-shots by clip name, the tracked sounds and sequences in `sounds` (a sequence as the names
// of its clips joined by " then ") and the stops, and keeps a mute switch per channel; everything else is
// silent. With a journal, each one-shot is also written there as "sound:<name>", so a test can see it among
// its other events.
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

    std::vector<std::string> SoundNames() const {
        std::vector<std::string> names;
        for (const auto& sound : sounds) {
            names.push_back(sound.name);
        }
        return names;
    }
    std::map<Audio::AudioChannel, bool> muted;
    // Every ToggleMute, in order.
    std::vector<Audio::AudioChannel> muteToggles;

    std::shared_ptr<Platform::Audio::AudioMixerGroup> GetAudioMixerGroup(Audio::AudioChannel) override {
        return nullptr;
    }
    bool IsMute(Audio::AudioChannel channel) override { return muted[channel]; }
    void ToggleMute(Audio::AudioChannel channel) override {
        muted[channel] = !muted[channel];
        muteToggles.push_back(channel);
    }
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
    void PlaySoundSequence(Platform::Tasks::CancellationToken token, std::vector<Audio::AudioClipPtr> clips) override {
        std::string sequence;
        for (const auto& clip : clips) {
            sequence += sequence.empty() ? "" : " then ";
            sequence += clip ? clip->Name() : "none";
        }
        sounds.push_back({std::move(sequence), false, std::move(token)});
    }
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
