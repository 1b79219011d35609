/*
 * Checks the generated placeholder sounds by measuring their samples: loudness, length, loop point
 * and fade at the end. It also pins down the cache that generators share, where equal requests
 * give the same clip until ClearCache is called. Tests that need a freshly made clip therefore
 * clear the cache first and keep the old clip alive to compare against.
 */
#include "platform/audio/SoundGenerator.h"

#include "platform/core/Exceptions.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using Platform::Audio::SoundGenerator;

TEST(SoundGeneratorTest, EveryPlaceholderIsAudibleShortAndTheSameOnEveryRun) {
    const SoundGenerator generator;
    const auto clips = generator.All();
    ASSERT_EQ(clips.size(), SoundGenerator::Names().size());
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const auto& clip = clips[i];
        // All() and Names() must keep the same order, since clips are matched to names by index.
        EXPECT_EQ(clip->Name(), SoundGenerator::Names()[i]);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_EQ(clip->Frequency(), SoundGenerator::DefaultSampleRate);
        const bool music = clip->Name().starts_with("music/");
        EXPECT_TRUE(music || clip->Name().starts_with("sfx/")) << clip->Name();
        EXPECT_GT(clip->Length(), 0.f);
        EXPECT_LE(clip->Length(), music ? 30.f : 1.5f) << clip->Name();

        const auto samples = clip->Samples();
        int peak = 0;
        for (auto s : samples) {
            // As an int, even the lowest sample -32768 has a positive counterpart.
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        // Loud enough to hear, with headroom left for sounds playing together.
        EXPECT_GT(peak, 8000) << clip->Name();
        EXPECT_LT(peak, 26000) << clip->Name();

        // Without clearing, Create would return the cached clip and the samples would be compared
        // with themselves. The old clip stays alive in the list, so the new one cannot reuse its
        // address.
        SoundGenerator::ClearCache();
        const auto regenerated = generator.Create(clip->Name());
        ASSERT_NE(regenerated, clip);
        const auto again = regenerated->Samples();
        EXPECT_TRUE(std::equal(samples.begin(), samples.end(), again.begin(), again.end())) << clip->Name();
    }
    // An unknown name gives a null clip and not an exception.
    EXPECT_EQ(generator.Create("sfx/unknown"), nullptr);
}

TEST(SoundGeneratorTest, EveryRequestForASoundSharesOneClipPerSampleRate) {
    const auto click = SoundGenerator().Click();
    EXPECT_EQ(SoundGenerator().Click(), click);
    EXPECT_EQ(SoundGenerator().Create(SoundGenerator::ClickName), click);
    // The sample rate is part of what identifies a cached clip, so 11025 Hz gets its own.
    EXPECT_NE(SoundGenerator(11025).Click(), click);
    EXPECT_NE(SoundGenerator().Pop(), click);
    SoundGenerator::ClearCache();
    EXPECT_NE(SoundGenerator().Click(), click) << "a cleared cache makes the clip anew";
}

TEST(SoundGeneratorTest, TheMusicLoopsWithoutAJumpAndEffectsEndInSilence) {
    const SoundGenerator generator;
    const auto clip = generator.LobbyMusic();
    const auto music = clip->Samples();
    // Across the loop point the wave moves no more than it does between any two neighbouring samples.
    int largestStep = 0;
    for (std::size_t i = 1; i < music.size(); ++i) {
        largestStep = std::max(largestStep, std::abs(music[i] - music[i - 1]));
    }
    // When looping, the first sample follows the last, so this pair is held to the largest step
    // found inside the clip.
    EXPECT_LE(std::abs(music.front() - music.back()), largestStep);

    for (const auto& clip :
         {generator.Click(), generator.Pop(), generator.Chime(), generator.Whoosh(), generator.Success()}) {
        // A limit of 300 is below one percent of the 16-bit range, which keeps the end of an
        // effect from clicking.
        EXPECT_LT(std::abs(clip->Samples().back()), 300) << clip->Name();
    }
}

TEST(SoundGeneratorTest, OtherSampleRatesKeepTheLengths) {
    const SoundGenerator low(11025);
    const SoundGenerator standard;
    // Length is in seconds, so a lower rate must give fewer samples and not a longer or shorter
    // sound.
    EXPECT_FLOAT_EQ(low.Chime()->Length(), standard.Chime()->Length());
    EXPECT_EQ(low.Chime()->Frequency(), 11025);
    EXPECT_THROW(SoundGenerator(100), Platform::Core::ArgumentException);
}
