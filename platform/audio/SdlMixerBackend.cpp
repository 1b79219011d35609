#include "platform/audio/SdlMixerBackend.h"

#include "platform/core/Console.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <unordered_map>
#include <utility>
#include <unistd.h>
#include <vector>

namespace Platform::Audio {

namespace {

// The sound libraries under SDL print their own diagnostics straight to the error stream while they look for a
// device (a machine with no sound card gets a screenful). The backend reports the outcome in one line of its
// own, so the stream is parked on /dev/null while the device is opened.
class QuietErrorStream {
public:
    QuietErrorStream() {
        std::fflush(stderr);
        _saved = ::dup(STDERR_FILENO);
        const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (_saved >= 0 && sink >= 0) {
            ::dup2(sink, STDERR_FILENO);
        }
        if (sink >= 0) {
            ::close(sink);
        }
    }
    ~QuietErrorStream() {
        if (_saved >= 0) {
            std::fflush(stderr);
            ::dup2(_saved, STDERR_FILENO);
            ::close(_saved);
        }
    }
    QuietErrorStream(const QuietErrorStream&) = delete;
    QuietErrorStream& operator=(const QuietErrorStream&) = delete;

private:
    int _saved = -1;
};

// A clip in the device's format at one playback rate. The PCM is owned here; the chunk only points at it.
struct ConvertedClip {
    std::weak_ptr<const AudioClip> clip;
    std::vector<Uint8> pcm;
    Mix_Chunk* chunk = nullptr;

    ConvertedClip() = default;
    ConvertedClip(const ConvertedClip&) = delete;
    ConvertedClip& operator=(const ConvertedClip&) = delete;
    ~ConvertedClip() {
        if (chunk) {
            Mix_FreeChunk(chunk);
        }
    }
};

struct Voice {
    int channel = -1;
    std::shared_ptr<ConvertedClip> converted;
};

} // namespace

struct SdlMixerBackend::Impl {
    bool open = false;
    std::string failure;
    std::string driver;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    std::map<std::pair<const AudioClip*, int>, std::shared_ptr<ConvertedClip>> converted;
    std::unordered_map<VoiceId, Voice> voices;
    // The voice each mixer channel plays, 0 for none.
    std::vector<VoiceId> channelVoice;
    VoiceId nextId = 1;

    std::shared_ptr<ConvertedClip> Convert(const AudioClipPtr& clip, int rate);
    int StartChannel(Mix_Chunk* chunk, bool loop);
    Voice* Find(VoiceId voice) {
        auto found = voices.find(voice);
        return found == voices.end() ? nullptr : &found->second;
    }
    void Forget(VoiceId voice) {
        auto found = voices.find(voice);
        if (found == voices.end()) {
            return;
        }
        auto& owner = channelVoice[static_cast<std::size_t>(found->second.channel)];
        if (owner == voice) {
            owner = 0;
        }
        voices.erase(found);
    }
};

std::shared_ptr<ConvertedClip> SdlMixerBackend::Impl::Convert(const AudioClipPtr& clip, int rate) {
    const auto key = std::make_pair(clip.get(), rate);
    if (auto found = converted.find(key); found != converted.end()) {
        if (found->second->clip.lock() == clip) {
            return found->second;
        }
        converted.erase(found);
    }
    const auto samples = clip->Samples();
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->Channels()), rate, format,
                          static_cast<Uint8>(channels), frequency) < 0) {
        Core::Console::Warning(std::string("Audio: cannot convert '") + clip->Name() + "': " + SDL_GetError());
        return nullptr;
    }
    auto result = std::make_shared<ConvertedClip>();
    result->clip = clip;
    const auto bytes = samples.size() * sizeof(std::int16_t);
    result->pcm.resize(bytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(result->pcm.data(), samples.data(), bytes);
    std::size_t length = bytes;
    if (cvt.needed) {
        cvt.buf = result->pcm.data();
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) < 0) {
            Core::Console::Warning(std::string("Audio: cannot convert '") + clip->Name() + "': " + SDL_GetError());
            return nullptr;
        }
        length = static_cast<std::size_t>(cvt.len_cvt);
    }
    result->pcm.resize(length);
    result->chunk = Mix_QuickLoad_RAW(result->pcm.data(), static_cast<Uint32>(result->pcm.size()));
    if (!result->chunk) {
        return nullptr;
    }
    converted.insert_or_assign(key, result);
    return result;
}

int SdlMixerBackend::Impl::StartChannel(Mix_Chunk* chunk, bool loop) {
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        // Every channel is busy: grow rather than cut a sound off.
        const int count = Mix_AllocateChannels(-1);
        Mix_AllocateChannels(std::max(8, count * 2));
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel >= 0 && static_cast<std::size_t>(channel) >= channelVoice.size()) {
        channelVoice.resize(static_cast<std::size_t>(Mix_AllocateChannels(-1)), 0);
    }
    return channel;
}

SdlMixerBackend::SdlMixerBackend() : SdlMixerBackend(Settings{}) {}

SdlMixerBackend::SdlMixerBackend(Settings settings) : _impl(std::make_unique<Impl>()) {
    auto& impl = *_impl;
    bool opened = false;
    {
        QuietErrorStream quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
            impl.failure = SDL_GetError();
        } else if (Mix_OpenAudio(settings.frequency, AUDIO_S16SYS, settings.channels, settings.bufferFrames) < 0) {
            impl.failure = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        } else {
            opened = true;
        }
    }
    if (!opened) {
        Core::Console::Warning("Audio: no sound device, playing silently (" + impl.failure + ")");
        return;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    impl.frequency = frequency;
    impl.format = format;
    impl.channels = channels;
    impl.open = true;
    if (const char* driver = SDL_GetCurrentAudioDriver()) {
        impl.driver = driver;
    }
    impl.channelVoice.assign(static_cast<std::size_t>(Mix_AllocateChannels(std::max(1, settings.voices))), 0);
}

SdlMixerBackend::~SdlMixerBackend() {
    auto& impl = *_impl;
    if (!impl.open) {
        return;
    }
    Mix_HaltChannel(-1);
    impl.voices.clear();
    impl.converted.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlMixerBackend::Name() const {
    return _impl->open ? "sdl_mixer/" + _impl->driver : "silent (" + _impl->failure + ")";
}

bool SdlMixerBackend::IsAudible() const {
    return _impl->open;
}

const std::string& SdlMixerBackend::FailureReason() const {
    return _impl->failure;
}

IAudioBackend::VoiceId SdlMixerBackend::Play(const AudioClipPtr& clip, bool loop, float gain, float pitch) {
    auto& impl = *_impl;
    if (!impl.open || !clip || !clip->HasSamples()) {
        return 0;
    }
    const int rate = std::max(1, static_cast<int>(std::lround(clip->Frequency() * std::max(pitch, 0.01f))));
    auto converted = impl.Convert(clip, rate);
    if (!converted) {
        return 0;
    }
    const int channel = impl.StartChannel(converted->chunk, loop);
    if (channel < 0) {
        Core::Console::Warning("Audio: no free channel for '" + clip->Name() + "'");
        return 0;
    }
    // A voice that ended by itself on this channel is replaced; its id now refers to nothing.
    auto& owner = impl.channelVoice[static_cast<std::size_t>(channel)];
    if (owner != 0) {
        impl.voices.erase(owner);
    }
    const auto id = impl.nextId++;
    owner = id;
    impl.voices.emplace(id, Voice{channel, std::move(converted)});
    SetGain(id, gain);
    return id;
}

void SdlMixerBackend::SetGain(VoiceId voice, float gain) {
    if (auto* found = _impl->Find(voice)) {
        const int volume = static_cast<int>(std::lround(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME));
        Mix_Volume(found->channel, volume);
    }
}

void SdlMixerBackend::Pause(VoiceId voice) {
    if (auto* found = _impl->Find(voice)) {
        Mix_Pause(found->channel);
    }
}

void SdlMixerBackend::Resume(VoiceId voice) {
    if (auto* found = _impl->Find(voice)) {
        Mix_Resume(found->channel);
    }
}

void SdlMixerBackend::Stop(VoiceId voice) {
    if (auto* found = _impl->Find(voice)) {
        Mix_HaltChannel(found->channel);
        _impl->Forget(voice);
    }
}

void SdlMixerBackend::Update() {
    auto& impl = *_impl;
    if (!impl.open) {
        return;
    }
    std::vector<VoiceId> ended;
    for (const auto& [id, voice] : impl.voices) {
        if (Mix_Playing(voice.channel) == 0) {
            ended.push_back(id);
        }
    }
    for (auto id : ended) {
        impl.Forget(id);
    }
    // Conversions of clips nobody holds any more, and that no voice plays, are dropped.
    std::erase_if(impl.converted,
                  [](const auto& entry) { return entry.second->clip.expired() && entry.second.use_count() == 1; });
}

std::size_t SdlMixerBackend::ActiveVoiceCount() const {
    return _impl->voices.size();
}

std::size_t SdlMixerBackend::CachedClipCount() const {
    return _impl->converted.size();
}

} // namespace Platform::Audio
