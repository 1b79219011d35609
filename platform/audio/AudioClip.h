#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace Platform::Audio {

// A sound: a name, a length and 16-bit PCM (interleaved when stereo). The samples are either given or made
// by a generator the first time anything reads them, so a catalogue of synthesised sounds costs nothing
// until one is played. A clip without samples still has a length: it plays silently and times like any
// other, which is what tests and headless runs need. Immutable once made, and safe to read from any thread:
// a backend may make the samples of a long clip on a worker while the game runs on.
class AudioClip {
public:
    // Fills the whole clip, `Channels()` samples per frame, interleaved.
    using Generator = std::function<void(std::span<std::int16_t> samples)>;

    // The length follows from the samples; a partial last frame is dropped.
    AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency);
    AudioClip(std::string name, double lengthSeconds, int channels, int frequency, Generator generator);
    // No samples at all: silent, timed by `lengthSeconds`.
    AudioClip(std::string name, double lengthSeconds);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<std::int16_t> samples, int channels,
                                             int frequency);
    static std::shared_ptr<AudioClip> Create(std::string name, double lengthSeconds, int channels, int frequency,
                                             Generator generator);
    static std::shared_ptr<AudioClip> CreateSilent(std::string name, double lengthSeconds);

    const std::string& Name() const noexcept { return _name; }
    // Seconds.
    float Length() const noexcept { return static_cast<float>(static_cast<double>(_lengthNs) / 1e9); }
    std::int64_t LengthNs() const noexcept { return _lengthNs; }
    int Channels() const noexcept { return _channels; }
    // Frames per second; 0 for a clip without samples.
    int Frequency() const noexcept { return _frequency; }
    std::int64_t FrameCount() const noexcept { return _frames; }
    bool HasSamples() const noexcept { return _frames > 0; }

    // The PCM, generated on first use; empty for a silent clip. A call while another thread generates
    // them waits for that one.
    std::span<const std::int16_t> Samples() const;
    // The samples can be read without making them first.
    bool IsGenerated() const noexcept { return _generated.load(std::memory_order_acquire); }

private:
    void MarkGenerated();

    std::string _name;
    std::int64_t _lengthNs = 0;
    int _channels = 1;
    int _frequency = 0;
    std::int64_t _frames = 0;
    mutable std::once_flag _generation;
    mutable std::atomic<bool> _generated{false};
    mutable std::vector<std::int16_t> _samples;
    mutable Generator _generator;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace Platform::Audio
