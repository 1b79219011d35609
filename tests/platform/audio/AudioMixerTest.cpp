/*
 * Checks the mixer's decibel conversion, its named volume parameters, its group lookup and the
 * gain a group inherits. Each test builds its own mixer, adds groups below the master and reads
 * results back through the mixer or the group. No engine or audio backend is needed.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/core/Exceptions.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using namespace Platform::Audio;

namespace {

// Reduces groups to their paths, keeping the order, so one comparison covers both which groups
// were found and their sequence.
std::vector<std::string> Paths(const std::vector<std::shared_ptr<AudioMixerGroup>>& groups) {
    std::vector<std::string> paths;
    for (const auto& group : groups) {
        paths.push_back(group->Path());
    }
    return paths;
}

} // namespace

TEST(AudioMixerTest, DecibelsConvertToGainWithTheMuteLevelSilent) {
    // Gain is 10^(dB/20), so -20 gives 0.1. By that formula -80 would give 0.0001, yet it must be
    // silent, while -79.9 still follows the curve.
    const std::pair<float, float> cases[] = {{0.f, 1.f},   {-6.0206f, 0.5f}, {-20.f, 0.1f},       {20.f, 10.f},
                                             {-80.f, 0.f}, {-120.f, 0.f},    {-79.9f, 1.0116e-4f}};
    for (const auto& [db, gain] : cases) {
        // The relative part scales with large gains. For an expected 0 only 1e-7 is left, tight
        // enough to reject 0.0001 at the mute level.
        EXPECT_NEAR(AudioMixer::DecibelsToGain(db), gain, gain * 1e-3f + 1e-7f) << db;
    }
    EXPECT_EQ(AudioMixer::GainToDecibels(0.f), AudioMixer::MinVolumeDb);
    EXPECT_NEAR(AudioMixer::GainToDecibels(0.5f), -6.0206f, 1e-3f);
}

TEST(AudioMixerTest, ExposedParametersSetReadClampAndClear) {
    auto mixer = AudioMixer::Create("Game");
    auto music = mixer->AddGroup("Music", nullptr, -4.f);
    auto sfx = mixer->AddGroup("Sfx");
    ASSERT_TRUE(mixer->ExposeVolume("Music", music));
    ASSERT_TRUE(mixer->ExposeVolume("Sfx", sfx));
    EXPECT_EQ(mixer->GetFloat("Music"), -4.f);
    EXPECT_EQ(mixer->GetFloat("Sfx"), 0.f);

    // Writes are clamped to -80..20 rather than refused: -100 reads back as -80 and 35 as 20. The
    // group itself must show the same value as the parameter.
    const std::pair<float, float> writes[] = {{-80.f, -80.f}, {-100.f, -80.f}, {35.f, 20.f}, {-12.5f, -12.5f}};
    for (const auto& [written, read] : writes) {
        EXPECT_TRUE(mixer->SetFloat("Music", written));
        EXPECT_EQ(mixer->GetFloat("Music"), read) << written;
        EXPECT_EQ(music->VolumeDb(), read);
    }
    // NaN can't be clamped into the range, so it is refused.
    EXPECT_FALSE(mixer->SetFloat("Music", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(mixer->ClearFloat("Music"));
    // Clearing restores the -4 given to AddGroup, not 0 and not the value before the last write.
    EXPECT_EQ(mixer->GetFloat("Music"), -4.f) << "back to the authored value";

    EXPECT_FALSE(mixer->SetFloat("Voice", 0.f));
    EXPECT_EQ(mixer->GetFloat("Voice"), std::nullopt);
    EXPECT_FALSE(mixer->ClearFloat("Voice"));
    EXPECT_EQ(mixer->GetFloat("Sfx"), 0.f) << "other parameters untouched";
}

TEST(AudioMixerTest, ExposingRefusesTakenEmptyAndForeignNames) {
    auto mixer = AudioMixer::Create();
    auto other = AudioMixer::Create();
    auto music = mixer->AddGroup("Music");
    EXPECT_TRUE(mixer->ExposeVolume("Music", music));
    // A name stays taken even when another group asks for it.
    EXPECT_FALSE(mixer->ExposeVolume("Music", mixer->Master()));
    EXPECT_FALSE(mixer->ExposeVolume("", music));
    EXPECT_FALSE(mixer->ExposeVolume("Other", other->Master()));
    EXPECT_FALSE(mixer->ExposeVolume("Null", nullptr));
    // A foreign parent throws, whereas the refused exposures above answer false.
    EXPECT_THROW(mixer->AddGroup("Stray", other->Master()), Platform::Core::ArgumentException);
}

TEST(AudioMixerTest, GroupsAreFoundByTheEndOfTheirPath) {
    auto mixer = AudioMixer::Create();
    auto music = mixer->AddGroup("Music");
    auto ui = mixer->AddGroup("Ui");
    // The same name may occur again under a different parent.
    mixer->AddGroup("Music", ui);
    mixer->AddGroup("Jingles", music);
    // Matching works on whole path segments from the end, so "Ui/Music" finds one group and "usic"
    // none. An empty string matches every group, in the order they were created, master first.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"Music", {"Master/Music", "Master/Ui/Music"}},
        {"Ui/Music", {"Master/Ui/Music"}},
        {"Master/Music", {"Master/Music"}},
        {"Jingles", {"Master/Music/Jingles"}},
        {"Master", {"Master"}},
        {"usic", {}},
        {"Sfx", {}},
        {"", {"Master", "Master/Music", "Master/Ui", "Master/Ui/Music", "Master/Music/Jingles"}},
    };
    for (const auto& [subPath, paths] : cases) {
        EXPECT_EQ(Paths(mixer->FindMatchingGroups(subPath)), paths) << subPath;
    }
}

TEST(AudioMixerTest, AGroupsGainMultipliesItsAncestors) {
    auto mixer = AudioMixer::Create();
    auto music = mixer->AddGroup("Music", nullptr, -6.0206f);
    auto jingles = mixer->AddGroup("Jingles", music, -6.0206f);
    mixer->Master()->SetVolumeDb(-6.0206f);
    // Three levels at about 0.5 each: 0.5 * 0.5 * 0.5 = 0.125.
    EXPECT_NEAR(jingles->EffectiveGain(), 0.125f, 1e-4f);
    music->SetVolumeDb(-80.f);
    // Exact zero: one muted ancestor silences the group whatever its own level, while the master
    // above is unaffected.
    EXPECT_EQ(jingles->EffectiveGain(), 0.f);
    EXPECT_NEAR(mixer->Master()->EffectiveGain(), 0.5f, 1e-4f);
}
