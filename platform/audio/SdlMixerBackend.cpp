#include "platform/audio/SdlMixerBackend.h"

#include "platform/core/Console.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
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

// The device's format, which clips are converted to.
struct DeviceFormat {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
};

// A clip's samples (made first when they are generated) converted to the device's format, played at
// `rate` frames a second; false with the reason when SDL cannot convert them. Reads nothing but its
// arguments, so a worker thread can run it.
bool ConvertClip(const AudioClip& clip, int rate, const DeviceFormat& device, std::vector<Uint8>& pcm,
                 std::string& error) {
    const auto samples = clip.Samples();
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.Channels()), rate, device.format,
                          static_cast<Uint8>(device.channels), device.frequency) < 0) {
        error = SDL_GetError();
        return false;
    }
    const auto bytes = samples.size() * sizeof(std::int16_t);
    pcm.resize(bytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(pcm.data(), samples.data(), bytes);
    std::size_t length = bytes;
    if (cvt.needed) {
        cvt.buf = pcm.data();
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) < 0) {
            error = SDL_GetError();
            return false;
        }
        length = static_cast<std::size_t>(cvt.len_cvt);
    }
    pcm.resize(length);
    return true;
}

// A conversion on a worker thread. The worker owns a share of it, so the backend may go first; the result
// is taken on the game's thread once `done` is set.
struct Preparation {
    AudioClipPtr clip;
    int rate = 0;
    DeviceFormat device;
    std::vector<Uint8> pcm;
    std::string error;
    bool ok = false;
    std::atomic<bool> done{false};
    std::mutex mutex;
    std::condition_variable finished;

    void Run() {
        ok = ConvertClip(*clip, rate, device, pcm, error);
        // The clip is not needed any more; whoever plays it holds it.
        clip.reset();
        const std::lock_guard lock(mutex);
        done.store(true, std::memory_order_release);
        finished.notify_all();
    }
    void Wait() {
        std::unique_lock lock(mutex);
        finished.wait(lock, [this] { return done.load(std::memory_order_acquire); });
    }
};

// A clip in the device's format at one playback rate. The PCM is owned here; the chunk only points at it.
// While a worker converts it, `preparation` is set and there is no chunk yet.
struct ConvertedClip {
    std::weak_ptr<const AudioClip> clip;
    std::string name;
    std::vector<Uint8> pcm;
    Mix_Chunk* chunk = nullptr;
    std::shared_ptr<Preparation> preparation;
    bool failed = false;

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
    // -1 while the voice waits for its clip to be ready.
    int channel = -1;
    std::shared_ptr<ConvertedClip> converted;
    // What a waiting voice will start with.
    bool loop = false;
    float gain = 1.f;
    bool paused = false;
};

} // namespace

struct SdlMixerBackend::Impl {
    bool open = false;
    std::string failure;
    std::string driver;
    DeviceFormat device;
    double preparedAsideSeconds = 0.0;
    std::map<std::pair<const AudioClip*, int>, std::shared_ptr<ConvertedClip>> converted;
    std::unordered_map<VoiceId, Voice> voices;
    // The voice each mixer channel plays, 0 for none.
    std::vector<VoiceId> channelVoice;
    VoiceId nextId = 1;

    std::shared_ptr<ConvertedClip> Convert(const AudioClipPtr& clip, int rate);
    void TakePreparation(ConvertedClip& converted);
    int StartChannel(Mix_Chunk* chunk, bool loop);
    bool StartVoice(VoiceId id, Voice& voice);
    Voice* Find(VoiceId voice) {
        auto found = voices.find(voice);
        return found == voices.end() ? nullptr : &found->second;
    }
    void Forget(VoiceId voice) {
        auto found = voices.find(voice);
        if (found == voices.end()) {
            return;
        }
        if (found->second.channel >= 0) {
            auto& owner = channelVoice[static_cast<std::size_t>(found->second.channel)];
            if (owner == voice) {
                owner = 0;
            }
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
    auto result = std::make_shared<ConvertedClip>();
    result->clip = clip;
    result->name = clip->Name();
    if (clip->Length() > preparedAsideSeconds) {
        auto preparation = std::make_shared<Preparation>();
        preparation->clip = clip;
        preparation->rate = rate;
        preparation->device = device;
        result->preparation = preparation;
        try {
            std::thread([preparation] { preparation->Run(); }).detach();
        } catch (const std::system_error&) {
            // No thread to be had: the clip is made ready here, late but not lost.
            preparation->Run();
        }
    } else {
        std::string error;
        if (!ConvertClip(*clip, rate, device, result->pcm, error)) {
            Core::Console::Warning("Audio: cannot convert '" + clip->Name() + "': " + error);
            return nullptr;
        }
        result->chunk = Mix_QuickLoad_RAW(result->pcm.data(), static_cast<Uint32>(result->pcm.size()));
        if (!result->chunk) {
            return nullptr;
        }
    }
    converted.insert_or_assign(key, result);
    return result;
}

// Takes a finished worker's PCM into its clip; nothing while the worker still runs.
void SdlMixerBackend::Impl::TakePreparation(ConvertedClip& clip) {
    auto& preparation = clip.preparation;
    if (!preparation || !preparation->done.load(std::memory_order_acquire)) {
        return;
    }
    if (preparation->ok) {
        clip.pcm = std::move(preparation->pcm);
        clip.chunk = Mix_QuickLoad_RAW(clip.pcm.data(), static_cast<Uint32>(clip.pcm.size()));
    } else {
        Core::Console::Warning("Audio: cannot convert '" + clip.name + "': " + preparation->error);
    }
    clip.failed = !clip.chunk;
    preparation.reset();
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
    Mix_QuerySpec(&impl.device.frequency, &impl.device.format, &impl.device.channels);
    impl.preparedAsideSeconds = settings.preparedAsideSeconds;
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
    if (!converted || converted->failed) {
        return 0;
    }
    Voice voice{-1, std::move(converted), loop, gain, false};
    const auto id = impl.nextId;
    if (voice.converted->chunk && !impl.StartVoice(id, voice)) {
        return 0;
    }
    ++impl.nextId;
    impl.voices.emplace(id, std::move(voice));
    return id;
}

bool SdlMixerBackend::Impl::StartVoice(VoiceId id, Voice& voice) {
    const int channel = StartChannel(voice.converted->chunk, voice.loop);
    if (channel < 0) {
        Core::Console::Warning("Audio: no free channel for '" + voice.converted->name + "'");
        return false;
    }
    // A voice that ended by itself on this channel is replaced; its id now refers to nothing.
    auto& owner = channelVoice[static_cast<std::size_t>(channel)];
    if (owner != 0) {
        voices.erase(owner);
    }
    owner = id;
    voice.channel = channel;
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(voice.gain, 0.f, 1.f) * MIX_MAX_VOLUME)));
    if (voice.paused) {
        Mix_Pause(channel);
    }
    return true;
}

void SdlMixerBackend::SetGain(VoiceId voice, float gain) {
    if (auto* found = _impl->Find(voice)) {
        found->gain = gain;
        if (found->channel >= 0) {
            Mix_Volume(found->channel, static_cast<int>(std::lround(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME)));
        }
    }
}

void SdlMixerBackend::Pause(VoiceId voice) {
    if (auto* found = _impl->Find(voice)) {
        found->paused = true;
        if (found->channel >= 0) {
            Mix_Pause(found->channel);
        }
    }
}

void SdlMixerBackend::Resume(VoiceId voice) {
    if (auto* found = _impl->Find(voice)) {
        found->paused = false;
        if (found->channel >= 0) {
            Mix_Resume(found->channel);
        }
    }
}

void SdlMixerBackend::Stop(VoiceId voice) {
    if (auto* found = _impl->Find(voice)) {
        if (found->channel >= 0) {
            Mix_HaltChannel(found->channel);
        }
        _impl->Forget(voice);
    }
}

void SdlMixerBackend::Update() {
    auto& impl = *_impl;
    if (!impl.open) {
        return;
    }
    for (auto& [key, clip] : impl.converted) {
        impl.TakePreparation(*clip);
    }
    std::vector<VoiceId> ended;
    for (auto& [id, voice] : impl.voices) {
        if (voice.channel >= 0) {
            if (Mix_Playing(voice.channel) == 0) {
                ended.push_back(id);
            }
        } else if (voice.converted->failed) {
            ended.push_back(id);
        }
    }
    for (auto id : ended) {
        impl.Forget(id);
    }
    // Voices whose clip became ready start now. A voice started here may take over the channel of one that
    // ended by itself, so they are gathered first.
    std::vector<VoiceId> waiting;
    for (const auto& [id, voice] : impl.voices) {
        if (voice.channel < 0 && voice.converted->chunk) {
            waiting.push_back(id);
        }
    }
    for (auto id : waiting) {
        if (auto* voice = impl.Find(id); voice && !impl.StartVoice(id, *voice)) {
            impl.Forget(id);
        }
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

std::size_t SdlMixerBackend::PreparingClipCount() const {
    return static_cast<std::size_t>(std::count_if(_impl->converted.begin(), _impl->converted.end(),
                                                  [](const auto& entry) { return entry.second->preparation != nullptr; }));
}

void SdlMixerBackend::FinishPreparations() {
    for (auto& [key, clip] : _impl->converted) {
        if (clip->preparation) {
            clip->preparation->Wait();
        }
    }
    Update();
}

} // namespace Platform::Audio
