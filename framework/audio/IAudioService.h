#pragma once

#include "framework/audio/AudioChannel.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <memory>
#include <vector>

namespace Platform::Audio {
class AudioClip;
class AudioMixerGroup;
} // namespace Platform::Audio

namespace Quillmoor::Fablegrove::Audio {

using AudioClipPtr = std::shared_ptr<const Platform::Audio::AudioClip>;

// Everything the game sounds: one looping music at a time, untracked one-shots on a shared effects source,
// and tracked sounds on sources of their own that can be delayed, looped and stopped. The only volume
// control is a mute switch per channel, kept across restarts. Failures are logged, never thrown.
class IAudioService {
public:
    virtual ~IAudioService() = default;

    // None when the channel has no mixer group.
    virtual std::shared_ptr<Platform::Audio::AudioMixerGroup> GetAudioMixerGroup(AudioChannel channel) = 0;
    virtual bool IsMute(AudioChannel channel) = 0;
    // Mutes, or goes back to the authored level; saved.
    virtual void ToggleMute(AudioChannel channel) = 0;

    // Once on the shared effects source; cannot be stopped. Callers check for a missing clip themselves.
    virtual void PlayOneShot(AudioClipPtr clip) = 0;
    // A tracked sound on its own source: a looping one plays until StopSound or the token; a one-off one
    // also ends by itself after its length plus the delay.
    virtual void PlaySound(AudioClipPtr clip, bool loop = false, float delay = 0.f,
                           Platform::Tasks::CancellationToken cancellationToken = {}) = 0;
    // A one-off tracked sound; completes when it has played out or the token is cancelled, never with an error.
    virtual Platform::Tasks::Task<> PlaySoundAsync(AudioClipPtr clip, float delay = 0.f,
                                                   Platform::Tasks::CancellationToken cancellationToken = {}) = 0;
    // Starts PlaySoundSequenceAsync without waiting for it.
    virtual void PlaySoundSequence(Platform::Tasks::CancellationToken cancellationToken,
                                   std::vector<AudioClipPtr> clips) = 0;
    // The clips one after another; a cancelled token ends the sequence without an error.
    virtual Platform::Tasks::Task<> PlaySoundSequenceAsync(Platform::Tasks::CancellationToken cancellationToken,
                                                           std::vector<AudioClipPtr> clips) = 0;
    // Stops every tracked sound with the clip's name.
    virtual void StopSound(AudioClipPtr clip) = 0;

    // Replaces the music unless the same clip already plays; the token's cancellation stops it.
    virtual void PlayMusic(AudioClipPtr clip, Platform::Tasks::CancellationToken cancellationToken = {}) = 0;
    // These three do nothing while no music is set.
    virtual void PauseMusic() = 0;
    virtual void UnPauseMusic() = 0;
    virtual void StopMusic() = 0;

    void PlaySoundSequence(std::vector<AudioClipPtr> clips) { PlaySoundSequence({}, std::move(clips)); }
    Platform::Tasks::Task<> PlaySoundSequenceAsync(std::vector<AudioClipPtr> clips) {
        return PlaySoundSequenceAsync({}, std::move(clips));
    }
};

} // namespace Quillmoor::Fablegrove::Audio
