/*
 * Checks the SDL_mixer backend by following voices from start to stop, with the conversions they
 * share and the sources that drive them. Each test picks an SDL driver through the environment
 * before it builds a backend, because SDL looks at SDL_AUDIODRIVER when audio is opened. Some
 * tests hand clips straight to the backend, while others install it in AudioSystem::Current() and
 * reach it through an AudioSource and stepped frames. The last one asks for a driver that does not
 * exist and expects a silent backend that still takes calls.
 */
#include "platform/audio/SdlMixerBackend.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundGenerator.h"
#include "platform/engine/GameObject.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <SDL_mixer.h>
#include <algorithm>
#include <cstdlib>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

using namespace Platform::Audio;

namespace {

// Sets SDL_AUDIODRIVER for one test and puts the previous value back.
class AudioDriver {
public:
    explicit AudioDriver(const char* driver) {
        // The value is copied into a string because the pointer from getenv may no longer be valid
        // after the setenv below.
        if (const char* previous = std::getenv("SDL_AUDIODRIVER")) {
            _previous = previous;
        }
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriver() {
        // An empty optional means the variable did not exist before, so it is removed again
        // instead of being given a value.
        if (_previous) {
            setenv("SDL_AUDIODRIVER", _previous->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }
    // A copy would restore the environment a second time, possibly in the middle of another test.
    AudioDriver(const AudioDriver&) = delete;
    AudioDriver& operator=(const AudioDriver&) = delete;

private:
    std::optional<std::string> _previous;
};

class SdlMixerBackendTest : public Platform::Testing::EngineTest {};

} // namespace

TEST_F(SdlMixerBackendTest, TheDummyDriverOpensAndVoicesComeAndGo) {
    AudioDriver driver("dummy");
    auto backend = std::make_shared<SdlMixerBackend>();
    ASSERT_TRUE(backend->IsAudible()) << backend->FailureReason();
    EXPECT_EQ(backend->Name(), "sdl_mixer/dummy");

    const SoundGenerator generator;
    auto chime = generator.Chime();
    // Only this test holds the chime now.
    SoundGenerator::ClearCache();
    const auto voice = backend->Play(chime, false, 0.5f, 1.f);
    ASSERT_NE(voice, 0u);
    backend->SetGain(voice, 0.2f);
    backend->Pause(voice);
    backend->Resume(voice);
    const auto higher = backend->Play(chime, true, 1.f, 2.f);
    EXPECT_EQ(backend->ActiveVoiceCount(), 2u);
    EXPECT_EQ(backend->CachedClipCount(), 2u) << "one conversion per playback rate";
    backend->Stop(voice);
    // Stopping the same voice twice must not take another voice with it: the count goes from 2 to
    // 1 and stays there.
    backend->Stop(voice);
    EXPECT_EQ(backend->ActiveVoiceCount(), 1u);

    // A conversion lives while its clip or a voice does.
    chime.reset();
    // The first voice has stopped and the clip is released, so its conversion goes. The one for
    // playback rate 2 stays because the looping voice still uses it, which leaves 1.
    backend->Update();
    EXPECT_EQ(backend->CachedClipCount(), 1u);
    backend->Stop(higher);
    backend->Update();
    EXPECT_EQ(backend->CachedClipCount(), 0u);

    // Voice 0 means that nothing was started, so real voices never carry that number.
    EXPECT_EQ(backend->Play(AudioClip::CreateSilent("nothing", 1.0), false, 1.f, 1.f), 0u)
        << "a clip without samples has nothing to send";
}

TEST_F(SdlMixerBackendTest, SourcesPlayThroughItOnTheSteppedClock) {
    AudioDriver driver("dummy");
    auto backend = std::make_shared<SdlMixerBackend>();
    ASSERT_TRUE(backend->IsAudible());
    AudioSystem::Current().SetBackend(backend);
    auto& source = Platform::Engine::GameObject::Create("Speaker").AddComponent<AudioSource>();
    // Only the explicit calls below may start sounds, or the count of 2 voices would not be
    // certain.
    source.SetPlayOnAwake(false);
    source.SetClip(SoundGenerator().Pop());
    source.Play();
    source.PlayOneShot(SoundGenerator().Click());
    EXPECT_EQ(backend->ActiveVoiceCount(), 2u);
    StepFrames(10);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(backend->ActiveVoiceCount(), 0u) << "stopped by the source, not left to the device";
}

TEST_F(SdlMixerBackendTest, TheSameSoundPlayedOverAndOverIsConvertedOnce) {
    AudioDriver driver("dummy");
    auto backend = std::make_shared<SdlMixerBackend>();
    ASSERT_TRUE(backend->IsAudible());
    AudioSystem::Current().SetBackend(backend);
    auto& source = Platform::Engine::GameObject::Create("Buttons").AddComponent<AudioSource>();
    // A player tapping away: clicks overlapping within frames and across them.
    for (int frame = 0; frame < 4; ++frame) {
        for (int click = 0; click < 10; ++click) {
            source.PlayOneShot(SoundGenerator().Click());
        }
        Step();
    }
    // Forty clicks were requested, ten in each of four frames, yet only ten one-shots are held at
    // the end.
    EXPECT_EQ(source.OneShotCount(), 10u);
    EXPECT_EQ(backend->CachedClipCount(), 1u);
}

TEST_F(SdlMixerBackendTest, ALongClipIsMadeReadyAsideAndItsVoiceStartsWithWhatItWasGivenMeanwhile) {
    AudioDriver driver("dummy");
    // Locals are destroyed in reverse order, so when an ASSERT leaves early the promise goes
    // before the backend. A destroyed promise ends the wait in the synthesis, which therefore
    // cannot stay blocked while the backend is torn down.
    SdlMixerBackend backend;
    ASSERT_TRUE(backend.IsAudible());
    // The synthesis waits for the test, so the clip is certainly not ready before it says so.
    std::promise<void> release;
    // share() makes the future copyable, and with it the lambda that captures it.
    auto music = AudioClip::Create("music/long", 3.0, 1, 22050,
                                   [wait = release.get_future().share()](std::span<std::int16_t> out) {
                                       wait.wait();
                                       std::fill(out.begin(), out.end(), std::int16_t{1000});
                                   });
    const auto voice = backend.Play(music, true, 1.f, 1.f);
    ASSERT_NE(voice, 0u) << "the voice exists before its clip is ready";
    backend.SetGain(voice, 0.25f);
    backend.Pause(voice);
    const auto stopped = backend.Play(music, false, 1.f, 1.f);
    backend.Stop(stopped);
    backend.Update();
    EXPECT_EQ(backend.PreparingClipCount(), 1u) << "both voices wait for one preparation";
    EXPECT_EQ(backend.ActiveVoiceCount(), 1u);
    // Channel -1 asks SDL_mixer for the number of playing channels; no channel may be in use while
    // the clip is still being made.
    EXPECT_EQ(Mix_Playing(-1), 0);

    // The promise has to be set before the preparations are finished, since the samples cannot be
    // filled until then.
    release.set_value();
    backend.FinishPreparations();
    EXPECT_EQ(backend.PreparingClipCount(), 0u);
    EXPECT_EQ(backend.CachedClipCount(), 1u);
    ASSERT_EQ(Mix_Playing(-1), 1) << "the stopped voice never starts";
    // SDL_mixer counts a paused channel as playing too, so one voice shows up in both numbers. The
    // pause requested before the clip was ready has been kept.
    EXPECT_EQ(Mix_Paused(-1), 1);
    // An argument of -1 only queries here, both for the number of channels and for the volume. The
    // gain of 0.25 set during the wait must arrive as a quarter of the maximum, 32 of 128.
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
        if (Mix_Playing(channel)) {
            EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 4);
        }
    }
    backend.Resume(voice);
    EXPECT_EQ(Mix_Paused(-1), 0);
    backend.Stop(voice);
    EXPECT_EQ(backend.ActiveVoiceCount(), 0u);
}

TEST_F(SdlMixerBackendTest, ADeviceThatWillNotOpenLeavesItSilent) {
    AudioDriver driver("no-such-driver");
    // Capturing starts before the backend is built, so a warning logged by its constructor is
    // counted.
    Platform::Testing::LogCapture log;
    SdlMixerBackend backend;
    EXPECT_FALSE(backend.IsAudible());
    EXPECT_FALSE(backend.FailureReason().empty());
    EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Warning, "playing silently"), 1u);
    const auto voice = backend.Play(SoundGenerator().Click(), false, 1.f, 1.f);
    EXPECT_EQ(voice, 0u);
    // The 0 returned by a failed Play can be passed on to Stop without a check by the caller.
    backend.Stop(voice);
    backend.Update();
}
