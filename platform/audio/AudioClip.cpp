/*
 * Builds clips in three ways and hands out their PCM, running a generator at most once however
 * many threads ask. The frame count and length are settled at construction, so they can be read
 * without making samples. Clips with given samples or none are marked generated at once; a clip
 * built for a generator waits for the first Samples() call, which fills a buffer under a once flag
 * and then publishes it through an atomic.
 */
#include "platform/audio/AudioClip.h"

#include "platform/core/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Platform::Audio {

namespace {

// Zero, negative and NaN lengths give 0, since none of them passes the comparison; 0.5 becomes
// 500000000.
std::int64_t SecondsToNs(double seconds) {
    return seconds > 0 ? static_cast<std::int64_t>(std::llround(seconds * 1e9)) : 0;
}

std::int64_t FramesToNs(std::int64_t frames, int frequency) {
    return frequency > 0 ? static_cast<std::int64_t>(
                               std::llround(static_cast<double>(frames) * 1e9 / static_cast<double>(frequency)))
                         : 0;
}

void CheckFormat(int channels, int frequency) {
    if (channels < 1 || channels > 2) {
        throw Core::ArgumentException("An audio clip has one or two channels");
    }
    if (frequency <= 0) {
        throw Core::ArgumentException("An audio clip needs a positive frequency");
    }
}

} // namespace

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency)
    : _name(std::move(name)), _channels(channels), _frequency(frequency) {
    // Has to come before the division below, which cannot take a channel count of 0.
    CheckFormat(channels, frequency);
    // Integer division drops a partial frame: 7 stereo samples give 3 frames, and the resize keeps
    // 6 samples.
    _frames = static_cast<std::int64_t>(samples.size()) / channels;
    samples.resize(static_cast<std::size_t>(_frames * channels));
    _lengthNs = FramesToNs(_frames, frequency);
    _samples = std::move(samples);
    MarkGenerated();
}

AudioClip::AudioClip(std::string name, double lengthSeconds, int channels, int frequency, Generator generator)
    : _name(std::move(name)), _channels(channels), _frequency(frequency), _generator(std::move(generator)) {
    CheckFormat(channels, frequency);
    // The length is derived from the rounded frame count, so the two agree: 0.25 s at 22050 Hz is
    // 5512.5 frames, rounded to 5513, and the clip lasts slightly over 0.25 s.
    _frames = static_cast<std::int64_t>(std::llround(std::max(0.0, lengthSeconds) * frequency));
    _lengthNs = FramesToNs(_frames, frequency);
}

AudioClip::AudioClip(std::string name, double lengthSeconds)
    : _name(std::move(name)), _lengthNs(SecondsToNs(lengthSeconds)) {
    MarkGenerated();
}

void AudioClip::MarkGenerated() {
    // Uses up the once flag with an empty call, so Samples() cannot enter its generating branch
    // for this clip.
    std::call_once(_generation, [] {});
    _generated.store(true, std::memory_order_release);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<std::int16_t> samples, int channels,
                                             int frequency) {
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, double lengthSeconds, int channels, int frequency,
                                             Generator generator) {
    return std::make_shared<AudioClip>(std::move(name), lengthSeconds, channels, frequency, std::move(generator));
}

std::shared_ptr<AudioClip> AudioClip::CreateSilent(std::string name, double lengthSeconds) {
    return std::make_shared<AudioClip>(std::move(name), lengthSeconds);
}

std::span<const std::int16_t> AudioClip::Samples() const {
    if (!IsGenerated()) {
        std::call_once(_generation, [this] {
            // The buffer starts zeroed, so a null generator leaves silence of the right length.
            std::vector<std::int16_t> samples(static_cast<std::size_t>(_frames * _channels));
            if (auto generator = std::exchange(_generator, nullptr)) {
                generator(samples);
            }
            _samples = std::move(samples);
            // Set only once the samples are in place: a reader that sees true through the acquire
            // load in IsGenerated() also sees the finished vector.
            _generated.store(true, std::memory_order_release);
        });
    }
    return _samples;
}

} // namespace Platform::Audio
