/*
 * Drives the audio service frame by frame against a silent backend and checks it through the log,
 * the pool counts, the mixer levels and the stored volumes. MakeService() gives a service its own
 * pool and root object, while the store is shared, which is how Restart() can show what was saved.
 * Sixty frames make one second here, so frame counts in the tests are durations times 60. An idle
 * service holds two pooled sources, music and effects, and the pool counts build on those two.
 * Clips are matched by name, so a test may pass a new clip object to stop an earlier one.
 */
#include "presentation/audio/AudioService.h"

#include "framework/common/storage/DefaultJsonSerializer.h"
#include "framework/common/storage/LocalStorage.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentBackend.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Preferences.h"
#include "platform/tasks/CancellationToken.h"
#include "presentation/audio/GameAudioMixer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Quillmoor::Fablegrove;
using namespace Quillmoor::Fablegrove::Audio;
using Platform::Audio::AudioClip;
using Platform::Audio::AudioMixer;
using Platform::Audio::AudioSource;
using Platform::Core::ConsoleLevel;
using Platform::Engine::GameObject;
using Platform::Tasks::CancellationTokenSource;

namespace {

class AudioServiceTest : public Platform::Testing::EngineTest {
protected:
    // The backend is set and the store initialised before a test can make a service, since a
    // service takes sources and reads saved volumes as it starts.
    AudioServiceTest() {
        Platform::Audio::AudioSystem::Current().SetBackend(backend);
        storage->Initialize();
    }
    // Disposes the services while the engine in the base class is still alive. A test may already
    // have disposed one itself, so Dispose() has to bear a second call.
    ~AudioServiceTest() override {
        for (auto& service : services) {
            service->Dispose();
        }
    }

    // A service as the container makes it: its own pool under one root, initialised.
    std::shared_ptr<AudioService> MakeService(std::shared_ptr<AudioMixer> withMixer) {
        auto& root = GameObject::Create("Audio");
        // `pool` is replaced on each call, so it refers to the newest service's sources. Pool
        // counts in a test that makes several services would miss the earlier ones.
        pool = std::make_shared<AudioService::Pool>(&root.GetTransform());
        auto service = std::make_shared<AudioService>(std::move(withMixer), pool, storage);
        service->Initialize();
        services.push_back(service);
        return service;
    }
    std::shared_ptr<AudioService> MakeService() { return MakeService(mixer); }

    // Disposes the running service and starts a new one on a fresh mixer with the same store, as a restart
    // of the game would.
    std::shared_ptr<AudioService> Restart() {
        // The old service is disposed and taken off the list first, so the fixture's destructor
        // doesn't dispose it again and two services never run on the store at once.
        services.back()->Dispose();
        services.pop_back();
        Platform::Engine::Preferences::Reload();
        // A fresh mixer starts at its authored levels, so a mute seen after the restart can only
        // have come from the store. Tests must read `mixer` anew, as the member now points to
        // another object.
        mixer = GameAudioMixer::Create();
        return MakeService();
    }

    // Each call makes a separate clip object, even for a repeated name. The default length of one
    // second is 60 frames.
    static AudioClipPtr Clip(const std::string& name, double seconds = 1.0) {
        return AudioClip::CreateSilent(name, seconds);
    }

    // Index of the first log line holding `text`, or -1.
    long LineOf(const std::string& text) const {
        const auto& lines = log.Lines();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].second.find(text) != std::string::npos) {
                return static_cast<long>(i);
            }
        }
        return -1;
    }

    // Declared first, so the data folder exists before the store is built and is removed after the
    // store is gone.
    Platform::Testing::TempDataFolder data;
    Platform::Testing::LogCapture log;
    std::shared_ptr<Platform::Audio::SilentBackend> backend = std::make_shared<Platform::Audio::SilentBackend>();
    std::shared_ptr<Common::LocalStorage> storage =
        std::make_shared<Common::LocalStorage>(std::make_shared<Common::DefaultJsonSerializer>());
    std::shared_ptr<AudioMixer> mixer = GameAudioMixer::Create();
    std::shared_ptr<AudioService::Pool> pool;
    std::vector<std::shared_ptr<AudioService>> services;
};

} // namespace

TEST_F(AudioServiceTest, AFirstStartUsesTheAuthoredLevelsAndTakesTheTwoChannelSources) {
    auto service = MakeService();
    // The data folder is new, so there is no saved volume and the mixer's own levels must stay
    // untouched.
    EXPECT_EQ(mixer->GetFloat("Music"), GameAudioMixer::MusicVolume);
    EXPECT_EQ(mixer->GetFloat("Sfx"), GameAudioMixer::SfxVolume);
    for (const auto channel : {AudioChannel::Music, AudioChannel::Sfx}) {
        EXPECT_FALSE(service->IsMute(channel));
        ASSERT_NE(service->GetAudioMixerGroup(channel), nullptr);
    }
    EXPECT_EQ(service->GetAudioMixerGroup(AudioChannel::Music)->Path(), "Master/Music");
    EXPECT_EQ(log.Count(ConsoleLevel::Error), 0u);

    auto* music = service->MusicSource();
    auto* sfx = service->SfxSource();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(sfx, nullptr);
    EXPECT_EQ(music->GetGameObject().Name(), "Music");
    EXPECT_TRUE(music->Loop());
    EXPECT_EQ(music->OutputAudioMixerGroup(), service->GetAudioMixerGroup(AudioChannel::Music));
    EXPECT_EQ(sfx->GetGameObject().Name(), "Sfx");
    EXPECT_EQ(sfx->OutputAudioMixerGroup(), service->GetAudioMixerGroup(AudioChannel::Sfx));
    // The music and effects sources are taken at start and kept. This is the base for later
    // counts: one playing sound makes 3.
    EXPECT_EQ(pool->NumActive(), 2u);
    EXPECT_EQ(log.Count("Get audio source: Music"), 1u);
    EXPECT_EQ(log.Count("Get audio source: Sfx"), 1u);
}

TEST_F(AudioServiceTest, MuteIsSavedAndAppliedByTheNextServiceInstance) {
    auto service = MakeService();
    service->ToggleMute(AudioChannel::Music);
    EXPECT_TRUE(service->IsMute(AudioChannel::Music));
    EXPECT_FALSE(service->IsMute(AudioChannel::Sfx));
    // The fallback of 1 differs from the muted level, so a missing key can't pass for a saved
    // mute.
    EXPECT_EQ(storage->GetFloat("Volume_Music", 1.f), AudioService::MinVolume);
    // Toggling one channel writes that channel's key alone; the other has nothing saved and keeps
    // its authored level.
    EXPECT_FALSE(storage->HasKey("Volume_Sfx"));

    service = Restart();
    EXPECT_TRUE(service->IsMute(AudioChannel::Music));
    EXPECT_FALSE(service->IsMute(AudioChannel::Sfx));
    EXPECT_EQ(mixer->Master()->EffectiveGain(), 1.f) << "only the channel's own group is muted";

    // Un-muting goes back to the level authored in the mixer, not to 0 dB.
    service->ToggleMute(AudioChannel::Music);
    EXPECT_EQ(mixer->GetFloat("Music"), GameAudioMixer::MusicVolume);
    EXPECT_EQ(storage->GetFloat("Volume_Music"), GameAudioMixer::MusicVolume);
    // Swaps the two states before the second restart, which then has to restore both an un-muted
    // level saved over an earlier mute and a new mute.
    service->ToggleMute(AudioChannel::Sfx);

    service = Restart();
    EXPECT_FALSE(service->IsMute(AudioChannel::Music));
    EXPECT_EQ(mixer->GetFloat("Music"), GameAudioMixer::MusicVolume);
    EXPECT_TRUE(service->IsMute(AudioChannel::Sfx));
}

TEST_F(AudioServiceTest, AMixerWithoutAChannelsGroupOrParameterLeavesTheServiceUsable) {
    // `errors` is the full list, as the total number of errors is checked against its size.
    // `warnings` are just looked up one by one, so further warnings would not fail a case.
    struct Case {
        std::string what;
        std::shared_ptr<AudioMixer> mixer;
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
        bool sfxHasGroup;
    };
    auto musicOnly = AudioMixer::Create();
    musicOnly->ExposeVolume("Music", musicOnly->AddGroup("Music"));
    auto twoMusic = GameAudioMixer::Create();
    // The second "Music" group sits below "Sfx", so a search by name finds two. The service warns
    // and goes on, and Sfx itself works as usual.
    twoMusic->AddGroup("Music", twoMusic->FindMatchingGroups("Sfx").front());
    auto unexposed = AudioMixer::Create();
    unexposed->ExposeVolume("Music", unexposed->AddGroup("Music"));
    // The group is there but no parameter controls its volume: the channel can route sounds yet
    // can't be muted.
    unexposed->AddGroup("Sfx");
    const std::vector<Case> cases = {
        {"no Sfx group", musicOnly, {"Failed to find audio mixer group: Sfx"}, {}, false},
        {"two Music groups", twoMusic, {}, {"To many audio mixer groups: Music"}, true},
        {"Sfx not exposed", unexposed, {"Failed to set Sfx volume to 0"}, {}, true},
        {"no mixer",
         nullptr,
         {"Failed to find audio mixer group: Music", "Failed to find audio mixer group: Sfx"},
         {},
         false},
    };
    for (const auto& c : cases) {
        log.Clear();
        auto service = MakeService(c.mixer);
        EXPECT_EQ(log.Count(ConsoleLevel::Error), c.errors.size()) << c.what;
        for (const auto& error : c.errors) {
            EXPECT_EQ(log.Count(ConsoleLevel::Error, error), 1u) << c.what;
        }
        for (const auto& warning : c.warnings) {
            EXPECT_EQ(log.Count(ConsoleLevel::Warning, warning), 1u) << c.what;
        }
        EXPECT_EQ(service->GetAudioMixerGroup(AudioChannel::Sfx) != nullptr, c.sfxHasGroup) << c.what;
        EXPECT_FALSE(service->IsMute(AudioChannel::Sfx)) << c.what;

        // Muting a channel the mixer cannot change saves nothing.
        log.Clear();
        service->ToggleMute(AudioChannel::Sfx);
        // The mixer with two Music groups is the one case whose Sfx volume can be changed, so
        // there the mute succeeds and is saved.
        if (c.what != "two Music groups") {
            EXPECT_EQ(log.Count(ConsoleLevel::Error, "Failed to set Sfx volume to -80"), 1u) << c.what;
            EXPECT_FALSE(storage->HasKey("Volume_Sfx")) << c.what;
            EXPECT_FALSE(service->IsMute(AudioChannel::Sfx)) << c.what;
        }
        // The store is shared by the cases. Left in place, the mute saved by the second case would
        // be found by the service of the third, which expects to start un-muted.
        storage->Delete("Volume_Sfx");

        // Sounds still play, without a group when there is none.
        service->PlaySound(Clip("sfx/tap"), true);
        EXPECT_EQ(service->PlayingSoundCount("sfx/tap"), 1u) << c.what;
        // A new clip object with the same name stops the sound, which shows that the lookup goes
        // by name.
        service->StopSound(Clip("sfx/tap"));
        EXPECT_EQ(service->PlayingSoundCount("sfx/tap"), 0u) << c.what;
    }
    // A muted parameter whose channel found no group has no authored level to return to.
    auto elsewhere = AudioMixer::Create();
    // The exposed parameter is named "Sfx" but its group is "Effects", so the volume can be read
    // and set while the search for the channel's group fails.
    elsewhere->ExposeVolume("Sfx", elsewhere->AddGroup("Effects"));
    auto service = MakeService(elsewhere);
    // Set on the mixer directly, behind the service's back. The next toggle reads the channel as
    // muted and so tries to un-mute it.
    elsewhere->SetFloat("Sfx", AudioService::MinVolume);
    log.Clear();
    service->ToggleMute(AudioChannel::Sfx);
    EXPECT_EQ(log.Count(ConsoleLevel::Error, "Failed to get audio channel settings: Sfx"), 1u);
    // With no authored level known, un-muting reports the error and falls back to 0 dB.
    EXPECT_EQ(elsewhere->GetFloat("Sfx"), 0.f);
}

TEST_F(AudioServiceTest, MusicIsReplacedKeptOrStoppedAndDoesNothingWithoutAClip) {
    auto service = MakeService();
    auto* music = service->MusicSource();
    const auto first = Clip("music/first", 5.0);
    const auto second = Clip("music/second", 5.0);

    service->PlayMusic(first);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(music->Clip(), first);
    StepFrames(30);
    service->PlayMusic(second);
    const auto stopped = LineOf("Stop music: music/first");
    // Needed before the comparison below: a missing line gives -1, and any later index would be
    // greater than that.
    ASSERT_GE(stopped, 0);
    EXPECT_GT(LineOf("Play music: music/second"), stopped);
    EXPECT_EQ(music->Clip(), second);
    // Puts the second clip at 60 frames, or 1.0 s. Playing it again must leave it there; a restart
    // would set the time back to 0.
    StepFrames(60);

    // The same clip again, even a different object with that name, goes on where it was.
    service->PlayMusic(Clip("music/second", 5.0));
    EXPECT_EQ(log.Count(ConsoleLevel::Warning, "Attempt to play same music: music/second"), 1u);
    // Still the object passed first: the repeated call is dropped as a whole and doesn't even swap
    // the clip.
    EXPECT_EQ(music->Clip(), second);
    EXPECT_NEAR(music->Time(), 1.0f, 1e-3f);

    service->PauseMusic();
    EXPECT_TRUE(music->IsPaused());
    EXPECT_EQ(log.Count("Pause music: music/second"), 1u);
    // A second passes while paused. The time must still read 1.0 afterwards, where running on
    // would give 2.0.
    StepFrames(60);
    service->UnPauseMusic();
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_NEAR(music->Time(), 1.0f, 1e-3f);
    EXPECT_EQ(log.Count("UnPause music: music/second"), 1u);

    service->StopMusic();
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(music->Clip(), nullptr);
    EXPECT_EQ(log.Count("Stop music: music/second"), 1u);

    // With no clip set, stop, pause and resume leave no trace.
    log.Clear();
    service->StopMusic();
    service->PauseMusic();
    service->UnPauseMusic();
    EXPECT_TRUE(log.Lines().empty());

    // Unlike stop, pause and resume without a clip, which stay silent, playing a null clip is
    // reported as an error.
    service->PlayMusic(nullptr);
    EXPECT_EQ(log.Count(ConsoleLevel::Error, "Failed to play music: clip is null"), 1u);
    service->PlayMusic(first);
    EXPECT_TRUE(music->IsPlaying()) << "a stopped clip can be started again";
}

TEST_F(AudioServiceTest, TheCallersTokenStopsTheMusic) {
    auto service = MakeService();
    auto* music = service->MusicSource();
    CancellationTokenSource cts;
    service->PlayMusic(Clip("music/lobby"), cts.Token());
    // No frame is stepped between the cancel and the checks, so the music has to stop within
    // Cancel() itself.
    cts.Cancel();
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(log.Count("Stop music: music/lobby"), 1u);

    // A replaced clip's token no longer reaches the music that followed it.
    CancellationTokenSource replaced;
    service->PlayMusic(Clip("music/a"), replaced.Token());
    service->PlayMusic(Clip("music/b"));
    // Playing "music/b" must have cut the tie between the first clip's token and the shared music
    // source; otherwise this cancel would stop the wrong clip.
    replaced.Cancel();
    EXPECT_EQ(music->Clip()->Name(), "music/b");

    // A token cancelled before the call starts nothing.
    service->StopMusic();
    service->PlayMusic(Clip("music/late"), cts.Token());
    EXPECT_FALSE(music->IsPlaying());
}

TEST_F(AudioServiceTest, ALoopingSoundPlaysOnceUntilStoppedAndItsSourceGoesBack) {
    auto service = MakeService();
    const auto loop = Clip("sfx/loop", 0.5);
    service->PlaySound(loop, true);
    // A second loop of the same clip is refused with a warning and takes no source: one play line,
    // one tracked sound, and 2 + 1 = 3 active sources.
    service->PlaySound(loop, true);
    EXPECT_EQ(log.Count(ConsoleLevel::Warning, "Attempt to play same loop sound: sfx/loop"), 1u);
    EXPECT_EQ(log.Count("Play sound: sfx/loop, loop=True, delay=0"), 1u);
    EXPECT_EQ(service->PlayingSoundCount("sfx/loop"), 1u);
    ASSERT_EQ(pool->NumActive(), 3u);
    // A source in use carries its clip's name on its object, which is how the tests find it.
    auto* source = GameObject::Find("sfx/loop")->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->Loop());
    EXPECT_EQ(source->OutputAudioMixerGroup(), service->GetAudioMixerGroup(AudioChannel::Sfx));

    // 300 frames are 5 s, ten rounds of the half-second clip.
    StepFrames(300);
    EXPECT_TRUE(source->IsPlaying()) << "a loop never ends by itself";
    service->StopSound(loop);
    EXPECT_EQ(service->PlayingSoundCount("sfx/loop"), 0u);
    EXPECT_EQ(pool->NumActive(), 2u);
    EXPECT_EQ(pool->NumInactive(), 1u);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(log.Count("Release audio source: Sfx"), 1u);
    EXPECT_EQ(log.Count("Stop sound: sfx/loop"), 1u);

    // Stopping a sound that isn't playing is an error, not a silent no-op. It writes no "Stop
    // sound" line, which the count further down relies on.
    service->StopSound(loop);
    EXPECT_EQ(log.Count(ConsoleLevel::Error, "Failed to find playing sound: sfx/loop"), 1u);
    service->StopSound(nullptr);
    EXPECT_EQ(log.Count(ConsoleLevel::Error, "Failed to stop sound: clip is null"), 1u);
    service->PlaySound(nullptr);
    EXPECT_EQ(log.Count(ConsoleLevel::Error, "Failed to play sound: clip is null"), 1u);

    // Cancelling the caller's token stops a loop at once.
    CancellationTokenSource cts;
    service->PlaySound(loop, true, 0.f, cts.Token());
    EXPECT_EQ(service->PlayingSoundCount("sfx/loop"), 1u);
    cts.Cancel();
    EXPECT_EQ(service->PlayingSoundCount("sfx/loop"), 0u);
    // One line from the StopSound() that worked and one from the cancel. The cancelled loop must
    // be removed once, with no second attempt reporting a failure.
    EXPECT_EQ(log.Count("Stop sound: sfx/loop"), 2u);
    EXPECT_EQ(log.Count(ConsoleLevel::Error, "Failed to remove playing sound"), 0u);
}

TEST_F(AudioServiceTest, AOneOffSoundStartsAfterItsDelayAndGivesItsSourceBackByItself) {
    auto service = MakeService();
    service->PlaySound(Clip("sfx/chime", 1.0), false, 0.5f);
    EXPECT_EQ(log.Count("Play sound: sfx/chime, loop=False, delay=0.5"), 1u);
    // The source is taken and named at the call, before the delay has run out, so it can already
    // be found here.
    auto* source = GameObject::Find("sfx/chime")->GetComponent<AudioSource>();
    EXPECT_EQ(backend->PlayingClipNames(), std::vector<std::string>{}) << "nothing is heard during the delay";
    // The delay of 0.5 s is 30 frames: after 29 the source has no voice yet, and the next frame
    // starts it.
    StepFrames(29);
    EXPECT_EQ(source->Voice(), 0u);
    StepFrames(1);
    EXPECT_EQ(backend->PlayingClipNames(), std::vector<std::string>{"sfx/chime"});
    // The clip lasts 60 frames from its real start, so it is still tracked at frame 30 + 59 = 89
    // and given back at frame 90. Counting from the call would end it at 60 and cut off half.
    StepFrames(59);
    EXPECT_EQ(service->PlayingSoundCount("sfx/chime"), 1u);
    StepFrames(1);
    EXPECT_EQ(service->PlayingSoundCount("sfx/chime"), 0u);
    EXPECT_EQ(pool->NumInactive(), 1u);
    EXPECT_EQ(log.Count("Stop sound: sfx/chime"), 1u);
}

TEST_F(AudioServiceTest, SoundsOfOneClipAreTrackedSeparatelyAndStoppedTogether) {
    auto service = MakeService();
    const auto pop = Clip("sfx/pop", 1.0);
    service->PlaySound(pop);
    // The first sound runs from frame 0 to 60 and the second from 30 to 90, each on its own
    // source, hence 2 + 2 active.
    StepFrames(30);
    service->PlaySound(pop);
    EXPECT_EQ(service->PlayingSoundCount("sfx/pop"), 2u);
    EXPECT_EQ(pool->NumActive(), 4u);

    // The first ends on its own time and leaves the second tracked.
    StepFrames(30);
    EXPECT_EQ(service->PlayingSoundCount("sfx/pop"), 1u);
    StepFrames(15);
    service->PlaySound(pop);
    // Refused although the sounds already playing are one-offs: a loop request gives way to any
    // sound of the same clip.
    service->PlaySound(pop, true);
    EXPECT_EQ(log.Count(ConsoleLevel::Warning, "Attempt to play same loop sound: sfx/pop"), 1u);

    service->StopSound(pop);
    EXPECT_EQ(service->PlayingSoundCount("sfx/pop"), 0u);
    // Three lines for three sounds: the first ended by itself at frame 60, and this call stopped
    // the second and third together.
    EXPECT_EQ(log.Count("Stop sound: sfx/pop"), 3u);
    EXPECT_EQ(pool->NumActive(), 2u);
    // The stopped ones' own timers find nothing left to stop.
    StepFrames(120);
    EXPECT_EQ(log.Count(ConsoleLevel::Error), 0u);
    EXPECT_EQ(log.Count("Stop sound: sfx/pop"), 3u);
}

TEST_F(AudioServiceTest, PooledSourcesAreReusedAndResetOnRelease) {
    auto service = MakeService();
    const auto loop = Clip("sfx/loop");
    service->PlaySound(loop, true);
    auto* first = GameObject::Find("sfx/loop")->GetComponent<AudioSource>();
    service->StopSound(loop);
    EXPECT_FALSE(first->GetGameObject().ActiveSelf());
    // Release undoes everything the last sound set: the object goes back to its neutral name and
    // is switched off, and clip and loop flag are cleared. A leftover loop flag would keep the
    // next one-off from ending.
    EXPECT_EQ(first->GetGameObject().Name(), "AudioSource");
    EXPECT_EQ(first->Clip(), nullptr);
    EXPECT_FALSE(first->Loop());

    service->PlaySound(Clip("sfx/tap", 0.1));
    auto* again = GameObject::Find("sfx/tap")->GetComponent<AudioSource>();
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->GetGameObject().ActiveSelf());
    // Music, effects and the one reused source; no third sound source was made.
    EXPECT_EQ(pool->NumTotal(), 3u);

    // "sfx/tap" lasts 6 frames and none has passed, so its source is still taken and the pool has
    // to grow.
    service->PlaySound(Clip("sfx/other", 0.1));
    EXPECT_EQ(pool->NumTotal(), 4u) << "a new source when none is free";
    StepFrames(10);
    EXPECT_EQ(pool->NumInactive(), 2u);
    EXPECT_EQ(pool->NumActive(), 2u);
    // Sources stay under the pool's root after a release and aren't moved elsewhere.
    EXPECT_EQ(first->GetTransform().Parent(), &GameObject::Find("Audio")->GetTransform());
}

TEST_F(AudioServiceTest, PlaySoundAsyncEndsWhenTheSoundHasPlayedOrIsCancelled) {
    auto service = MakeService();
    // The task covers the delay and the sound: 0.25 s + 0.5 s is 15 + 30 = 45 frames, so it is
    // still pending at 44.
    auto task = service->PlaySoundAsync(Clip("sfx/whoosh", 0.5), 0.25f);
    StepFrames(44);
    EXPECT_FALSE(task.IsCompleted());
    StepFrames(1);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(service->PlayingSoundCount("sfx/whoosh"), 0u);

    CancellationTokenSource cts;
    task = service->PlaySoundAsync(Clip("sfx/whoosh", 0.5), 0.f, cts.Token());
    Step();
    cts.Cancel();
    // A caller awaiting the task gets no exception on cancellation, and has to look at its own
    // token to tell the two endings apart.
    EXPECT_TRUE(task.IsCompletedSuccessfully()) << "a cancellation is not an error";
    EXPECT_EQ(service->PlayingSoundCount("sfx/whoosh"), 0u);

    task = service->PlaySoundAsync(nullptr);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(log.Count(ConsoleLevel::Error, "Failed to play sound: clip is null"), 1u);
}

TEST_F(AudioServiceTest, ASequencePlaysItsClipsInTurnAndStopsWithItsToken) {
    auto service = MakeService();
    auto task = service->PlaySoundSequenceAsync({Clip("sfx/a", 0.5), Clip("sfx/b", 0.5), Clip("sfx/c", 0.5)});
    // The first clip starts within the call, with no frame stepped.
    EXPECT_EQ(service->PlayingSoundCount("sfx/a"), 1u);
    // At frame 30 the first clip ends and the second starts in that same frame, leaving no gap.
    // The other two need 60 frames more.
    StepFrames(30);
    EXPECT_EQ(service->PlayingSoundCount("sfx/a"), 0u);
    EXPECT_EQ(service->PlayingSoundCount("sfx/b"), 1u);
    StepFrames(60);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_LT(LineOf("Play sound: sfx/b"), LineOf("Play sound: sfx/c"));

    log.Clear();
    CancellationTokenSource cts;
    service->PlaySoundSequence(cts.Token(), {Clip("sfx/a", 0.5), Clip("sfx/b", 0.5), Clip("sfx/c", 0.5)});
    // Ten frames into the second clip, which began at frame 30. The cancel therefore hits a sound
    // in progress with one more waiting.
    StepFrames(40);
    EXPECT_EQ(service->PlayingSoundCount("sfx/b"), 1u);
    cts.Cancel();
    EXPECT_EQ(service->PlayingSoundCount("sfx/b"), 0u);
    EXPECT_EQ(log.Count("Stop sound: sfx/b"), 1u);
    // The third clip would have started at frame 60; running to frame 160 shows it was dropped and
    // not merely late.
    StepFrames(120);
    EXPECT_EQ(log.Count("Play sound: sfx/c"), 0u) << "the rest never starts";
    EXPECT_EQ(log.Count(ConsoleLevel::Error), 0u);

    log.Clear();
    // The token is already cancelled, so the sequence completes at once without playing its first
    // clip.
    task = service->PlaySoundSequenceAsync(cts.Token(), {Clip("sfx/a")});
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(log.Count("Play sound: sfx/a"), 0u);
}

TEST_F(AudioServiceTest, OneShotsShareTheEffectsSourceAndOverlap) {
    auto service = MakeService();
    service->PlayOneShot(Clip("sfx/click", 0.1));
    service->PlayOneShot(Clip("sfx/click", 0.1));
    // Both play on the one effects source. PlaySound() would have taken a pooled source for each
    // instead.
    EXPECT_EQ(service->SfxSource()->OneShotCount(), 2u);
    EXPECT_EQ(log.Count("Play one shot: sfx/click"), 2u);
    EXPECT_EQ(pool->NumActive(), 2u) << "no source of their own";
    // 0.1 s is 6 frames; the seventh leaves a frame to spare for both to be cleared.
    StepFrames(7);
    EXPECT_EQ(service->SfxSource()->OneShotCount(), 0u);
}

TEST_F(AudioServiceTest, DisposingStopsTheMusicAndEverySoundStillPlaying) {
    auto service = MakeService();
    CancellationTokenSource cts;
    service->PlayMusic(Clip("music/lobby"), cts.Token());
    service->PlaySound(Clip("sfx/loop"), true, 0.f, cts.Token());
    service->PlaySound(Clip("sfx/chime", 2.0));
    // Left in its first clip on purpose: disposing must end the waiting sequence too, and not let
    // the stopped first clip lead on to the second.
    auto sequence = service->PlaySoundSequenceAsync({Clip("sfx/a"), Clip("sfx/b")});
    // Read before Dispose(), so the checks afterwards don't need to ask the service for it.
    auto* music = service->MusicSource();

    service->Dispose();
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(service->PlayingSoundCount("sfx/loop"), 0u);
    EXPECT_EQ(service->PlayingSoundCount("sfx/chime"), 0u);
    // The pending task completes during Dispose() as it does on a cancellation, so nobody awaiting
    // it is left hanging.
    EXPECT_TRUE(sequence.IsCompletedSuccessfully());
    EXPECT_EQ(log.Count("Play sound: sfx/b"), 0u);
    EXPECT_TRUE(backend->Voices().empty());
    // The music and the loop were both tied to this token. Cancelling it late, and then running 3
    // s past the end of the 2-second chime, must find nothing left to stop and log no error.
    cts.Cancel();
    StepFrames(180);
    EXPECT_EQ(log.Count(ConsoleLevel::Error), 0u);
}
