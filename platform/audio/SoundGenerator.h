#pragma once

#include "platform/audio/AudioClip.h"

#include <span>
#include <string_view>
#include <vector>

namespace Platform::Audio {

// Placeholder sounds made in code, so the game is never silent before real sounds exist: short interface
// effects and a calm music phrase that loops without a seam. Mono 16-bit PCM, identical on every run. Each
// clip is made once per sample rate and shared by every request for it (so a button clicked a hundred times
// plays one clip, and an output converts it once), and synthesised the first time it is played (or its
// samples are read). Requests come from the game's thread.
class SoundGenerator {
public:
    static constexpr int DefaultSampleRate = 22050;

    static constexpr std::string_view ClickName = "sfx/click";
    static constexpr std::string_view PopName = "sfx/pop";
    static constexpr std::string_view ChimeName = "sfx/chime";
    static constexpr std::string_view WhooshName = "sfx/whoosh";
    static constexpr std::string_view SuccessName = "sfx/success";
    static constexpr std::string_view LobbyMusicName = "music/lobby";

    explicit SoundGenerator(int sampleRate = DefaultSampleRate);

    int SampleRate() const noexcept { return _sampleRate; }

    // A short tick for buttons and toggles.
    AudioClipPtr Click() const;
    // A soft bubble, for items appearing.
    AudioClipPtr Pop() const;
    // A bell, for rewards and notices.
    AudioClipPtr Chime() const;
    // Rushing air, for panels sliding in and out.
    AudioClipPtr Whoosh() const;
    // A rising four-note jingle.
    AudioClipPtr Success() const;
    // Eight seconds of slow chords and a melody; meant to loop.
    AudioClipPtr LobbyMusic() const;

    // Every name this generator knows, in the order above.
    static std::span<const std::string_view> Names();
    // The clip of that name, none for a name it does not know.
    AudioClipPtr Create(std::string_view name) const;
    // Every clip, in the order of Names().
    std::vector<AudioClipPtr> All() const;
    // Forgets the clips made so far (their holders keep theirs); the next request makes a new one.
    static void ClearCache();

private:
    int _sampleRate;
};

} // namespace Platform::Audio
