/*
 * Synthesises a fixed set of placeholder sounds from sine waves and noise. A table pairs each name
 * with a length, a peak level and a function that mixes into a floating-point buffer; Create looks
 * a name up there and hands back a clip cached by name and rate. The clip carries a callback that
 * makes the samples: it fills a fresh buffer, runs the recipe and scales the result to 16 bits.
 * The callback touches no shared mutable state, while the cache is shared by all generators and
 * has no lock.
 */
#include "platform/audio/SoundGenerator.h"

#include "platform/core/Exceptions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace Platform::Audio {

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;

// Integer noise, so every run makes the same samples whatever the standard library.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : _state(seed) {}
    // In [-1, 1).
    double Next() {
        // Unsigned overflow wraps modulo 2^32, which the generator relies on.
        _state = _state * 1664525u + 1013904223u;
        // The low 8 bits, the least random in this kind of generator, are dropped. The other 24
        // give 0 to 2^24 - 1, so 0 maps to -1, 2^23 to 0, and the largest value stays just under
        // 1.
        return static_cast<double>(_state >> 8) / static_cast<double>(1u << 23) - 1.0;
    }

private:
    std::uint32_t _state;
};

// Floating-point mixing buffer; notes written past the end wrap to the start when asked, which is what
// lets the music loop without a seam.
class Buffer {
public:
    Buffer(int rate, std::size_t frames) : _rate(rate), _data(frames, 0.0) {}

    int Rate() const { return _rate; }
    std::size_t Size() const { return _data.size(); }
    double Seconds() const { return static_cast<double>(_data.size()) / _rate; }

    void Add(std::size_t frame, double value, bool wrap) {
        if (frame >= _data.size()) {
            if (!wrap) {
                return;
            }
            // In the 8 second music at 22050 Hz (176400 frames), the last pad starts at frame
            // 132300 and runs for 57330, so its final 13230 frames land on the first 0.6 seconds.
            frame %= _data.size();
        }
        _data[frame] += value;
    }

    // Scales to `peak` (of full scale) and writes 16-bit samples.
    void WriteTo(std::span<std::int16_t> out, double peak) const {
        double max = 0.0;
        for (double v : _data) {
            max = std::max(max, std::abs(v));
        }
        // Levels inside a recipe are only relative, since the loudest sample is scaled to the
        // peak: 0.6 comes out as 19660 of 32767. An all-zero buffer gets scale 0 rather than a
        // division by zero.
        const double scale = max > 0 ? peak / max : 0.0;
        const std::size_t count = std::min(out.size(), _data.size());
        for (std::size_t i = 0; i < count; ++i) {
            const double v = std::clamp(_data[i] * scale, -1.0, 1.0);
            out[i] = static_cast<std::int16_t>(std::lround(v * 32767.0));
        }
    }

private:
    int _rate;
    std::vector<double> _data;
};

// A plucked or struck tone: fast attack, exponential decay, gentle overtones.
void AddTone(Buffer& buffer, double start, double seconds, double frequency, double amplitude, double decay, bool wrap,
             double attack = 0.005) {
    // Times become frame numbers once, and the loop counts from there, so each note begins at
    // phase zero with a zero envelope.
    const auto first = static_cast<std::size_t>(std::llround(start * buffer.Rate()));
    const auto frames = static_cast<std::size_t>(std::llround(seconds * buffer.Rate()));
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / buffer.Rate();
        // `decay` is a time constant, not a length: after that many seconds the exponential has
        // fallen to about 37 percent.
        const double envelope = std::min(1.0, t / attack) * std::exp(-t / decay) *
                                // fades the last 20 ms out, so cut-off tails never click
                                std::min(1.0, (seconds - t) / 0.02);
        const double phase = TwoPi * frequency * t;
        const double value = std::sin(phase) + 0.25 * std::sin(2.0 * phase) + 0.08 * std::sin(3.0 * phase);
        buffer.Add(first + i, amplitude * envelope * value, wrap);
    }
}

// A slow pad chord: soft attack and release, slightly detuned pairs for warmth.
void AddPad(Buffer& buffer, double start, double seconds, std::span<const double> frequencies, double amplitude) {
    const auto first = static_cast<std::size_t>(std::llround(start * buffer.Rate()));
    const auto frames = static_cast<std::size_t>(std::llround(seconds * buffer.Rate()));
    // Equals the 0.6 seconds by which the music's pads overlap; change both together.
    constexpr double fade = 0.6;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / buffer.Rate();
        const double in = std::min(1.0, t / fade);
        const double out = std::min(1.0, (seconds - t) / fade);
        // Quarter sine ramps make the overlap an equal-power crossfade: as one pad falls along a
        // cosine the next rises along a sine, and their squares add up to 1.
        const double envelope = std::sin(0.5 * std::numbers::pi * in) * std::sin(0.5 * std::numbers::pi * out);
        double value = 0.0;
        for (double f : frequencies) {
            // The second sine is 0.3 percent sharp, so the pair beats slowly: about 0.4 times a
            // second for a 131 Hz note.
            value += std::sin(TwoPi * f * t) + 0.5 * std::sin(TwoPi * f * 1.003 * t);
        }
        buffer.Add(first + i, amplitude * envelope * value, true);
    }
}

// Equal temperament: 12 semitones double the frequency, so 0 gives 440 Hz, 3 gives C5 (about 523
// Hz) and -21 gives C3 (about 131 Hz).
double Note(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

void SynthesiseClick(Buffer& buffer) {
    Noise noise(0xC11Cu);
    for (std::size_t i = 0; i < buffer.Size(); ++i) {
        const double t = static_cast<double>(i) / buffer.Rate();
        // After the clip's 30 ms this is down to e^-7.5, below a thousandth, so the end needs no
        // separate fade.
        const double envelope = std::exp(-t / 0.004);
        buffer.Add(i, envelope * (0.7 * std::sin(TwoPi * 1800.0 * t) + 0.3 * noise.Next()), false);
    }
}

void SynthesisePop(Buffer& buffer) {
    double phase = 0.0;
    for (std::size_t i = 0; i < buffer.Size(); ++i) {
        const double t = static_cast<double>(i) / buffer.Rate();
        // The pitch falls as the bubble bursts.
        const double frequency = 300.0 + 700.0 * std::exp(-t / 0.025);
        // The phase is summed frame by frame because the frequency changes, from 1000 Hz towards
        // 300 Hz. Computing it as frequency times t would also count the change of frequency and
        // bend the sweep.
        phase += TwoPi * frequency / buffer.Rate();
        const double envelope =
            std::min(1.0, t / 0.002) * std::exp(-t / 0.03) * std::min(1.0, (buffer.Seconds() - t) / 0.02);
        buffer.Add(i, envelope * std::sin(phase), false);
    }
}

void SynthesiseChime(Buffer& buffer) {
    // Bell partials are not harmonic; these ratios give the familiar struck-metal colour.
    constexpr std::array<double, 4> ratios = {1.0, 2.76, 5.40, 8.93};
    // Levels and decays pair with the ratios by index; higher partials start quieter and die
    // sooner, so the strike is bright and the tail is nearly the base note.
    constexpr std::array<double, 4> levels = {1.0, 0.45, 0.22, 0.1};
    constexpr std::array<double, 4> decays = {0.45, 0.28, 0.14, 0.07};
    const double base = Note(3 + 12); // C6
    for (std::size_t i = 0; i < buffer.Size(); ++i) {
        const double t = static_cast<double>(i) / buffer.Rate();
        double value = 0.0;
        for (std::size_t p = 0; p < ratios.size(); ++p) {
            value += levels[p] * std::exp(-t / decays[p]) * std::sin(TwoPi * base * ratios[p] * t);
        }
        buffer.Add(i, std::min(1.0, t / 0.002) * std::min(1.0, (buffer.Seconds() - t) / 0.02) * value, false);
    }
}

void SynthesiseWhoosh(Buffer& buffer) {
    Noise noise(0x5EEDu);
    double low = 0.0;
    const double seconds = buffer.Seconds();
    for (std::size_t i = 0; i < buffer.Size(); ++i) {
        const double t = static_cast<double>(i) / buffer.Rate();
        const double shape = std::sin(std::numbers::pi * t / seconds);
        // The filter opens and closes with the swell, like air rushing past.
        const double cutoff = 300.0 + 2500.0 * shape;
        // Coefficient of a one-pole low-pass, worked out again each frame as the cutoff moves from
        // 300 Hz to 2800 Hz at mid-clip and back. At 22050 Hz it goes from about 0.08 to 0.55; a
        // larger value follows the noise more closely.
        const double alpha = 1.0 - std::exp(-TwoPi * cutoff / buffer.Rate());
        low += alpha * (noise.Next() - low);
        // The swell is zero at the start, so the clip opens without a click.
        buffer.Add(i, shape * shape * low, false);
    }
}

void SynthesiseSuccess(Buffer& buffer) {
    // C5 E5 G5 C6, the last one held.
    constexpr std::array<int, 4> notes = {3, 7, 10, 15};
    for (std::size_t n = 0; n < notes.size(); ++n) {
        const double start = 0.11 * static_cast<double>(n);
        const bool last = n + 1 == notes.size();
        // Every note rings to the end of the buffer, so they overlap: the last starts at 0.33
        // seconds and has 0.67 left.
        AddTone(buffer, start, buffer.Seconds() - start, Note(notes[n]), last ? 1.0 : 0.8, last ? 0.35 : 0.15, false);
    }
}

void SynthesiseLobbyMusic(Buffer& buffer) {
    // C, Am, F, G: two seconds each. Pads overlap their neighbours, the last one wrapping into the first.
    const std::array<std::array<double, 3>, 4> chords = {{
        {Note(-21), Note(-17), Note(-14)}, // C3 E3 G3
        {Note(-24), Note(-21), Note(-17)}, // A2 C3 E3
        {Note(-28), Note(-24), Note(-21)}, // F2 A2 C3
        {Note(-26), Note(-22), Note(-19)}, // G2 B2 D3
    }};
    const double bar = buffer.Seconds() / static_cast<double>(chords.size());
    for (std::size_t c = 0; c < chords.size(); ++c) {
        // Each pad outlasts its 2 second bar by 0.6 seconds, fading out while the next fades in.
        AddPad(buffer, bar * static_cast<double>(c), bar + 0.6, chords[c], 0.12);
    }
    // A slow pentatonic line; a rest is marked by 99.
    constexpr std::array<int, 16> melody = {15, 12, 10, 12, 7, 99, 10, 7, 5, 7, 10, 99, 12, 10, 7, 99};
    const double step = buffer.Seconds() / static_cast<double>(melody.size());
    for (std::size_t n = 0; n < melody.size(); ++n) {
        if (melody[n] != 99) {
            // Steps are half a second and notes last 0.9, so each rings on into the next step.
            AddTone(buffer, step * static_cast<double>(n), step * 1.8, Note(melody[n]), 0.35, 0.3, true, 0.02);
        }
    }
}

using Synthesis = void (*)(Buffer&);

struct Recipe {
    std::string_view name;
    double seconds;
    double peak;
    Synthesis synthesise;
};

// Names(), Create() and All() all read this table, so a new row reaches them without further
// edits, and the row order is the order they report.
constexpr std::array<Recipe, 6> Recipes = {{
    {SoundGenerator::ClickName, 0.03, 0.6, &SynthesiseClick},
    {SoundGenerator::PopName, 0.12, 0.7, &SynthesisePop},
    {SoundGenerator::ChimeName, 1.2, 0.6, &SynthesiseChime},
    {SoundGenerator::WhooshName, 0.45, 0.5, &SynthesiseWhoosh},
    {SoundGenerator::SuccessName, 1.0, 0.65, &SynthesiseSuccess},
    // Music stays lower so effects sit on top of it.
    {SoundGenerator::LobbyMusicName, 8.0, 0.4, &SynthesiseLobbyMusic},
}};

constexpr std::array<std::string_view, Recipes.size()> RecipeNames = [] {
    std::array<std::string_view, Recipes.size()> names{};
    for (std::size_t i = 0; i < Recipes.size(); ++i) {
        names[i] = Recipes[i].name;
    }
    return names;
}();

AudioClipPtr Synthesised(const Recipe& recipe, int rate) {
    // The length is rounded to whole frames and the seconds are then derived from them, so the two
    // agree: 0.03 seconds at 11025 Hz is 330.75 frames, kept as 331, or about 0.03002 seconds.
    const auto frames = static_cast<std::size_t>(std::llround(recipe.seconds * rate));
    const double seconds = static_cast<double>(frames) / rate;
    // The callback copies what it needs because it runs after this function returns, possibly on a
    // worker thread when the mixer backend prepares a long clip.
    return AudioClip::Create(std::string(recipe.name), seconds, 1, rate,
                             [recipe, rate, frames](std::span<std::int16_t> out) {
                                 Buffer buffer(rate, frames);
                                 recipe.synthesise(buffer);
                                 buffer.WriteTo(out, recipe.peak);
                             });
}

// The clips made so far, by recipe and sample rate.
std::map<std::pair<std::string_view, int>, AudioClipPtr>& Made() {
    // The name views in the keys point at string constants, so they outlive the map.
    static std::map<std::pair<std::string_view, int>, AudioClipPtr> made;
    return made;
}

AudioClipPtr Make(const Recipe& recipe, int rate) {
    // A first request inserts a null pointer here, then filled through the reference. Later
    // requests get the same object, which matters because the mixer backend keys its conversions
    // by clip address.
    auto& clip = Made()[{recipe.name, rate}];
    if (!clip) {
        clip = Synthesised(recipe, rate);
    }
    return clip;
}

} // namespace

SoundGenerator::SoundGenerator(int sampleRate) : _sampleRate(sampleRate) {
    // 8000 itself is accepted.
    if (sampleRate < 8000) {
        throw Core::ArgumentException("Placeholder sounds need at least 8000 samples per second");
    }
}

AudioClipPtr SoundGenerator::Click() const {
    return Create(ClickName);
}
AudioClipPtr SoundGenerator::Pop() const {
    return Create(PopName);
}
AudioClipPtr SoundGenerator::Chime() const {
    return Create(ChimeName);
}
AudioClipPtr SoundGenerator::Whoosh() const {
    return Create(WhooshName);
}
AudioClipPtr SoundGenerator::Success() const {
    return Create(SuccessName);
}
AudioClipPtr SoundGenerator::LobbyMusic() const {
    return Create(LobbyMusicName);
}

std::span<const std::string_view> SoundGenerator::Names() {
    return RecipeNames;
}

AudioClipPtr SoundGenerator::Create(std::string_view name) const {
    for (const auto& recipe : Recipes) {
        if (recipe.name == name) {
            return Make(recipe, _sampleRate);
        }
    }
    return nullptr;
}

void SoundGenerator::ClearCache() {
    // Empties the cache for every generator and rate. A clip requested afterwards is a new object,
    // so an output converts it afresh even if the old one is still held.
    Made().clear();
}

std::vector<AudioClipPtr> SoundGenerator::All() const {
    std::vector<AudioClipPtr> clips;
    for (const auto& recipe : Recipes) {
        clips.push_back(Make(recipe, _sampleRate));
    }
    return clips;
}

} // namespace Platform::Audio
