/*
 * Runs audio sources against a silent backend, which keeps a list of voices but makes no sound,
 * and covers clips and the audio system as well. A test starts playback on a source, steps the
 * engine by chosen frame times, then compares the source's state with the backend's voices. Clip
 * lengths and frame times are mostly quarters and halves of a second, so expected end times can be
 * worked out by hand. The clip tests need no engine, and the last system test creates its own.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentBackend.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Platform::Audio;
using Platform::Engine::GameObject;

namespace {

// The backend is shared with the audio system, so a test can still inspect its voices after
// another backend has replaced it.
class AudioSourceTest : public Platform::Testing::EngineTest {
protected:
    AudioSourceTest() { AudioSystem::Current().SetBackend(backend); }

    AudioSource& MakeSource(AudioClipPtr clip = nullptr) {
        auto& source = GameObject::Create("Speaker").AddComponent<AudioSource>();
        // Switched off so that playback starts where a test asks for it and not through
        // activation.
        source.SetPlayOnAwake(false);
        source.SetClip(std::move(clip));
        return source;
    }

    // Steps until `done` holds; answers the seconds that took, or -1 after `limit` seconds.
    template <class F>
    double SecondsUntil(F done, double dt = Frame, double limit = 10.0) {
        // Sums the requested steps instead of reading the engine clock. The condition is tested
        // before the first step, so one that already holds gives 0, and the -1 on timeout fails
        // any comparison with an expected duration.
        double elapsed = 0;
        while (!done()) {
            if (elapsed > limit) {
                return -1;
            }
            Step(dt);
            elapsed += dt;
        }
        return elapsed;
    }

    std::shared_ptr<SilentBackend> backend = std::make_shared<SilentBackend>();
    AudioClipPtr clip = AudioClip::CreateSilent("clip", 1.5);
};

} // namespace

TEST_F(AudioSourceTest, AClipEndsOnTheFirstFrameItsLengthHasPlayedWhateverTheFrameRate) {
    for (const double dt : {Frame, 0.5, 0.25, 0.1, 1.0 / 30.0}) {
        auto& source = MakeSource(clip);
        source.Play();
        ASSERT_TRUE(source.IsPlaying());
        ASSERT_EQ(backend->PlayingClipNames(), std::vector<std::string>{"clip"});
        const auto start = engine.UnscaledTimeNs();
        std::int64_t frameNs = 0;
        // The three second bound, twice the clip's length, ends the loop if the clip never stops;
        // the checks below would then fail.
        while (source.IsPlaying() && engine.UnscaledTimeNs() - start < 3'000'000'000) {
            const auto before = engine.UnscaledTimeNs();
            Step(dt);
            // Taken from the engine clock, so any rounding of dt to nanoseconds is the same in
            // both sums below.
            frameNs = engine.UnscaledTimeNs() - before;
        }
        const auto played = engine.UnscaledTimeNs() - start;
        // Together these two pin the end to a single frame. With dt 0.5 the clip ends after 1.5 s,
        // and one frame earlier only 1.0 s had played.
        EXPECT_GE(played, clip->LengthNs()) << "dt " << dt;
        EXPECT_LT(played - frameNs, clip->LengthNs()) << "dt " << dt;
        EXPECT_EQ(source.Time(), 0.f);
        EXPECT_TRUE(backend->Voices().empty()) << "the voice is stopped with the clip";
        // Removed at once, so the next frame rate begins with a single source.
        Platform::Engine::DestroyImmediate(source.GetGameObject());
    }
}

TEST_F(AudioSourceTest, TimeFollowsTheUnscaledClockAndPitch) {
    auto& source = MakeSource(clip);
    // Stops scaled time altogether, yet three frames of 0.25 must still move the clip to 0.75.
    engine.SetTimeScale(0.f);
    source.Play();
    StepFrames(3, 0.25);
    EXPECT_FLOAT_EQ(source.Time(), 0.75f) << "sound does not stop with the game";

    engine.SetTimeScale(1.f);
    source.SetPitch(2.f);
    // Playing again starts from the beginning. At pitch 2 the 1.5 s clip then takes 0.75 s;
    // continuing from 0.75 would have ended sooner.
    source.Play();
    EXPECT_FLOAT_EQ(backend->Voices().begin()->second.pitch, 2.f);
    EXPECT_NEAR(SecondsUntil([&] { return !source.IsPlaying(); }, 0.25), 0.75, 1e-9);
}

TEST_F(AudioSourceTest, ALoopingClipWrapsAroundOnOneVoiceUntilStopped) {
    auto& source = MakeSource(clip);
    source.SetLoop(true);
    source.Play();
    StepFrames(8, 0.25);
    EXPECT_TRUE(source.IsPlaying());
    // Eight frames make 2.0 s, and 2.0 - 1.5 leaves 0.5 in the second pass. The started count of 1
    // shows the wrap needs no new voice.
    EXPECT_FLOAT_EQ(source.Time(), 0.5f);
    EXPECT_EQ(backend->StartedCount(), 1u);
    EXPECT_TRUE(backend->Voices().begin()->second.loop);

    // Looping switched off mid-play: the current pass is the last.
    source.SetLoop(false);
    // From position 0.5 the current pass has 1.0 s left.
    EXPECT_NEAR(SecondsUntil([&] { return !source.IsPlaying(); }, 0.25), 1.0, 1e-9);

    source.SetLoop(true);
    source.Play();
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(backend->Voices().empty());
}

TEST_F(AudioSourceTest, DelayedPlayStartsTheVoiceAfterTheDelay) {
    auto& source = MakeSource(clip);
    source.PlayDelayed(0.5f);
    EXPECT_TRUE(source.IsPlaying()) << "a scheduled clip counts as playing";
    // Voice 0 means no voice has been started yet.
    EXPECT_EQ(source.Voice(), 0u);
    StepFrames(1, 0.25);
    EXPECT_TRUE(backend->Voices().empty());
    StepFrames(1, 0.25);
    // The second quarter second completes the delay. The voice starts on that frame at position 0,
    // so the whole 1.5 s is still to come.
    EXPECT_NE(source.Voice(), 0u);
    EXPECT_EQ(source.Time(), 0.f);
    EXPECT_NEAR(SecondsUntil([&] { return !source.IsPlaying(); }, 0.25), 1.5, 1e-9);

    // Playing again replaces a pending delay.
    source.PlayDelayed(5.f);
    source.Play();
    EXPECT_NE(source.Voice(), 0u);
}

TEST_F(AudioSourceTest, PauseHoldsTheClipTheDelayAndTheOneShots) {
    auto& source = MakeSource(clip);
    source.Play();
    source.PlayOneShot(AudioClip::CreateSilent("shot", 1.0));
    StepFrames(2, 0.25);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    for (const auto& [id, voice] : backend->Voices()) {
        EXPECT_TRUE(voice.paused) << voice.clip->Name();
    }
    // Ten seconds, far longer than the clip or the shot, so anything not really held would have
    // ended.
    StepFrames(20, 0.5);
    EXPECT_FLOAT_EQ(source.Time(), 0.5f);
    EXPECT_EQ(source.OneShotCount(), 1u);

    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FALSE(backend->Voices().begin()->second.paused);
    // The shot had 0.5 of its 1.0 s left. The clip runs on during this wait, from 0.5 to 1.0,
    // which leaves it the 0.5 s expected on the next line.
    EXPECT_NEAR(SecondsUntil([&] { return source.OneShotCount() == 0; }, 0.25), 0.5, 1e-9);
    EXPECT_NEAR(SecondsUntil([&] { return !source.IsPlaying(); }, 0.25), 0.5, 1e-9);

    source.PlayDelayed(1.f);
    StepFrames(2, 0.25);
    source.Pause();
    StepFrames(10, 0.25);
    source.UnPause();
    // Half of the one second delay had passed before the pause, and the 2.5 s spent paused don't
    // count.
    EXPECT_NEAR(SecondsUntil([&] { return source.Voice() != 0; }, 0.25), 0.5, 1e-9);

    // Pausing a silent source, or un-pausing a playing one, changes nothing.
    source.Stop();
    source.Pause();
    EXPECT_FALSE(source.IsPaused());
    source.Play();
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapEndByThemselvesAndStopWithTheSource) {
    auto& source = MakeSource();
    source.SetVolume(0.5f);
    source.PlayOneShot(AudioClip::CreateSilent("short", 0.25));
    source.PlayOneShot(AudioClip::CreateSilent("long", 1.0), 0.5f);
    source.PlayOneShot(AudioClip::CreateSilent("short", 0.25));
    // A null clip is ignored, so the count below is 3 and not 4.
    source.PlayOneShot(nullptr);
    EXPECT_FALSE(source.IsPlaying()) << "one-shots are not the source's clip";
    EXPECT_EQ(source.OneShotCount(), 3u);
    EXPECT_EQ(backend->PlayingClipNames(), (std::vector<std::string>{"short", "long", "short"}));
    // A one-shot's gain is the source volume times its own scale: 0.5 * 1 for the first and 0.5 *
    // 0.5 for the second.
    EXPECT_FLOAT_EQ(backend->Voices().begin()->second.gain, 0.5f);
    EXPECT_FLOAT_EQ(std::next(backend->Voices().begin())->second.gain, 0.25f);

    // Both short clips last exactly this frame; the long one has 0.75 s left.
    Step(0.25);
    EXPECT_EQ(backend->PlayingClipNames(), std::vector<std::string>{"long"});
    source.Play(); // no clip: nothing, and the one-shot goes on
    source.Stop();
    EXPECT_EQ(source.OneShotCount(), 0u);
    EXPECT_TRUE(backend->Voices().empty());
}

TEST_F(AudioSourceTest, GainFollowsVolumeMuteAndTheMixerGroupsAbove) {
    auto mixer = AudioMixer::Create();
    auto music = mixer->AddGroup("Music", nullptr, -6.0206f);
    ASSERT_TRUE(mixer->ExposeVolume("Music", music));
    auto& source = MakeSource(clip);
    source.SetOutputAudioMixerGroup(music);
    source.SetVolume(0.5f);
    source.Play();
    // The id is kept so the checks below follow this one voice; a restart under a new id would
    // break the lookup.
    const auto voice = source.Voice();
    // Volume 0.5 times the group's gain of about 0.5.
    EXPECT_NEAR(backend->Find(voice)->gain, 0.25f, 1e-4f);

    mixer->SetFloat("Music", AudioMixer::MinVolumeDb);
    // Each change is followed by a frame before the running voice's gain is read.
    Step();
    EXPECT_EQ(backend->Find(voice)->gain, 0.f);
    mixer->ClearFloat("Music");
    mixer->Master()->SetVolumeDb(-6.0206f);
    Step();
    // Clearing brought the group back to about 0.5, so volume, group and master give 0.5 * 0.5 *
    // 0.5 = 0.125.
    EXPECT_NEAR(backend->Find(voice)->gain, 0.125f, 1e-4f);
    source.SetMute(true);
    Step();
    EXPECT_EQ(backend->Find(voice)->gain, 0.f);
}

TEST_F(AudioSourceTest, ActivationPlaysOnAwakeAndDeactivationStops) {
    auto& object = GameObject::Create("Speaker");
    // Deactivated before the component is added, so play on awake can't fire until the clip is
    // set.
    object.SetActive(false);
    auto& source = object.AddComponent<AudioSource>();
    source.SetClip(clip);
    {
        Platform::Testing::LogCapture log;
        // Playing while inactive starts nothing and logs one warning; the capture is limited to
        // this block.
        source.Play();
        EXPECT_FALSE(source.IsPlaying());
        EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Warning, "disabled source"), 1u);
    }
    object.SetActive(true);
    EXPECT_TRUE(source.IsPlaying()) << "plays on awake by default";
    source.PlayOneShot(clip);
    object.SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.OneShotCount(), 0u);
    EXPECT_TRUE(backend->Voices().empty());

    source.SetPlayOnAwake(false);
    object.SetActive(true);
    // What deactivation stopped doesn't resume by itself; without play on awake the source stays
    // silent.
    EXPECT_FALSE(source.IsPlaying());

    // Changing the clip ends the old one; destroying the object ends everything.
    source.Play();
    source.SetClip(AudioClip::CreateSilent("other", 1.0));
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    Platform::Engine::Destroy(object);
    // No frame is stepped after Destroy, so the voice has to be stopped within that call.
    EXPECT_TRUE(backend->Voices().empty());
}

TEST_F(AudioSourceTest, VoicesStayWithTheBackendTheyStartedOn) {
    auto& source = MakeSource(clip);
    source.Play();
    auto next = std::make_shared<SilentBackend>();
    AudioSystem::Current().SetBackend(next);
    // Restarting stops the old voice on the backend that owns it and starts the new one on the
    // current backend.
    source.Play();
    EXPECT_TRUE(backend->Voices().empty()) << "the replaced backend's voice is still stopped";
    EXPECT_EQ(next->Voices().size(), 1u);

    // A backend that is gone is simply not called.
    AudioSystem::Current().SetBackend(nullptr);
    // The system has already let go of this backend, so dropping the test's pointer comes second
    // and Stop then meets a voice whose backend is gone.
    next.reset();
    source.Stop();
    // Setting null falls back to a silent backend, so Backend() still has something to return.
    EXPECT_EQ(AudioSystem::Current().Backend().Name(), "silent");
}

TEST(AudioClipTest, LengthComesFromTheSamplesOrIsGiven) {
    struct Case {
        AudioClipPtr clip;
        float length;
        bool hasSamples;
    };
    // Length is frames divided by rate: 11025 / 22050 = 0.5. The stereo case has one sample too
    // many; 44101 samples make 22050 whole frames, and the leftover is dropped. A negative length
    // becomes 0.
    const Case cases[] = {
        {AudioClip::Create("mono", std::vector<std::int16_t>(11025), 1, 22050), 0.5f, true},
        {AudioClip::Create("stereo", std::vector<std::int16_t>(44101), 2, 44100), 0.5f, true},
        {AudioClip::CreateSilent("silent", 1.25), 1.25f, false},
        {AudioClip::CreateSilent("negative", -1.0), 0.f, false},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(c.clip->Length(), c.length) << c.clip->Name();
        EXPECT_EQ(c.clip->HasSamples(), c.hasSamples) << c.clip->Name();
        EXPECT_EQ(c.clip->Samples().size(), static_cast<std::size_t>(c.clip->FrameCount() * c.clip->Channels()));
    }
    // Three channels and a zero sample rate are both refused.
    EXPECT_THROW(AudioClip::Create("bad", {}, 3, 22050), Platform::Core::ArgumentException);
    EXPECT_THROW(AudioClip::Create("bad", {}, 1, 0), Platform::Core::ArgumentException);
}

TEST(AudioClipTest, AGeneratorRunsOnceOnFirstRead) {
    int runs = 0;
    // 0.001 s at 8000 Hz makes a buffer of 8 samples. Each is set to its own index, so reads can
    // be checked by position.
    auto clip = AudioClip::Create("ramp", 0.001, 1, 8000, [&runs](std::span<std::int16_t> out) {
        ++runs;
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] = static_cast<std::int16_t>(i);
        }
    });
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(clip->IsGenerated());
    // The frame count is known from length and rate, without running the generator.
    EXPECT_EQ(clip->FrameCount(), 8);
    EXPECT_EQ(clip->Samples()[7], 7);
    // A second read uses the stored samples, so the run count stays at 1.
    EXPECT_EQ(clip->Samples()[3], 3);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(clip->IsGenerated());
    // Clips without a generator, silent or given samples, count as generated from the start.
    EXPECT_TRUE(AudioClip::CreateSilent("quiet", 1.0)->IsGenerated());
    EXPECT_TRUE(AudioClip::Create("given", {1, 2}, 1, 8000)->IsGenerated());
}

TEST(AudioClipTest, ReadsFromTwoThreadsGenerateOnce) {
    std::atomic<int> runs = 0;
    std::promise<void> started;
    std::promise<void> release;
    auto clip = AudioClip::Create("slow", 0.001, 1, 8000,
                                  [&runs, &started, wait = release.get_future().share()](std::span<std::int16_t> out) {
                                      ++runs;
                                      // A second run would throw here, since a promise can be set
                                      // only once.
                                      started.set_value();
                                      wait.wait();
                                      std::fill(out.begin(), out.end(), std::int16_t{5});
                                  });
    std::vector<std::int16_t> first;
    std::vector<std::int16_t> second;
    std::thread generating([&] {
        const auto samples = clip->Samples();
        first.assign(samples.begin(), samples.end());
    });
    // Holds the test until the generator is inside its callback, so the second reader can't be the
    // one to start it.
    started.get_future().wait();
    // This read finds the generation running and waits for it.
    std::thread waiting([&] {
        const auto samples = clip->Samples();
        second.assign(samples.begin(), samples.end());
    });
    // Has to come before the joins; the generator waits for it, and joining first would block
    // forever.
    release.set_value();
    generating.join();
    waiting.join();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(first, std::vector<std::int16_t>(8, 5));
    EXPECT_EQ(second, first);
}

TEST(AudioSystemTest, EachEngineHasItsOwnSystemAndNoneWithoutAnEngine) {
    // A plain TEST without the engine fixture, so no engine exists yet. TryCurrent answers null
    // where Current throws.
    EXPECT_EQ(AudioSystem::TryCurrent(), nullptr);
    EXPECT_THROW(AudioSystem::Current(), Platform::Core::InvalidOperationException);
    Platform::Engine::Engine first;
    auto& system = AudioSystem::Current();
    EXPECT_EQ(system.Backend().Name(), "silent");
    EXPECT_FALSE(system.Backend().IsAudible());
    {
        Platform::Engine::Engine second;
        // The newer engine becomes the current one and brings its own system.
        EXPECT_NE(&AudioSystem::Current(), &system);
    }
    // When the inner engine ends, the outer one is current again with the same system object.
    EXPECT_EQ(&AudioSystem::Current(), &system);
}

TEST_F(AudioSourceTest, AClonedSourceHasTheSettingsButPlaysNothing) {
    auto& source = MakeSource(clip);
    source.SetVolume(0.5f);
    source.SetPitch(1.25f);
    source.SetLoop(true);
    source.SetMute(true);
    source.Play();
    source.PlayOneShot(AudioClip::CreateSilent("short", 0.25));
    // Moves the source off position 0, so a copied play position would show in the clone.
    Step(0.1);
    ASSERT_TRUE(source.IsPlaying());

    auto& copy = *Platform::Engine::Templates::Instantiate(source.GetGameObject()).GetComponent<AudioSource>();
    // The clone points to the same clip object; the samples aren't duplicated.
    EXPECT_EQ(copy.Clip(), clip);
    EXPECT_FLOAT_EQ(copy.Volume(), 0.5f);
    EXPECT_FLOAT_EQ(copy.Pitch(), 1.25f);
    EXPECT_TRUE(copy.Loop());
    EXPECT_TRUE(copy.Mute());
    EXPECT_FALSE(copy.PlayOnAwake());
    // MakeSource turned play on awake off and the clone inherits that, so a playing clone could
    // only come from copied playback state.
    EXPECT_FALSE(copy.IsPlaying());
    EXPECT_EQ(copy.TimeNs(), 0);
    EXPECT_EQ(copy.OneShotCount(), 0u);
    EXPECT_EQ(copy.Voice(), 0u);
    EXPECT_TRUE(source.IsPlaying()) << "the original plays on";
}
