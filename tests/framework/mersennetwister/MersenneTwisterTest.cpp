/*
 * Checks the random number generator against two independent sources: std::mt19937, run in step
 * with it from the same seed, and fixed values where the standard engine offers no match. Both
 * sides must draw the same count of outputs in the same order, because one extra or missing draw
 * shifts every later comparison.
 */
#include "framework/mersennetwister/MersenneTwister.h"

#include <array>
#include <gtest/gtest.h>
#include <random>

namespace {

using Quillmoor::Fablegrove::MersenneTwister::MersenneTwister;

// std::mt19937 seeds the same way as init_genrand, so it is an independent oracle for single seeds.
TEST(MersenneTwisterTest, SeededOutputMatchesTheStandardEngine) {
    // The seeds include zero and the values around the sign bit, where signed arithmetic in the
    // seeding would show.
    for (uint32_t seed : {5489u, 0u, 1u, 19650218u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(seed);
        MersenneTwister twister;
        twister.init_genrand(seed);
        std::mt19937 oracle(seed);
        // Past three state regenerations.
        for (int i = 0; i < 2000; ++i) {
            ASSERT_EQ(twister.genrand_int32(), oracle()) << "output " << i;
        }
    }
}

TEST(MersenneTwisterTest, UnseededBehavesAsSeeded5489) {
    MersenneTwister unseeded;
    MersenneTwister seeded;
    seeded.init_genrand(5489u);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(unseeded.genrand_int32(), seeded.genrand_int32()) << "output " << i;
    }

    // The standard fixes the 10000th output of the default-seeded engine.
    MersenneTwister fresh;
    // Only the last of the 10000 outputs is kept. It depends on all the state updates before it.
    uint32_t value = 0;
    for (int i = 0; i < 10000; ++i) {
        value = fresh.genrand_int32();
    }
    EXPECT_EQ(value, 4123659995u);
}

TEST(MersenneTwisterTest, ReseedingRestartsTheSequence) {
    MersenneTwister twister;
    twister.init_genrand(42u);
    // The state has 624 words, so 700 draws stop inside the second block. Reseeding must reset the
    // read position as well as the words.
    for (int i = 0; i < 700; ++i) {
        twister.genrand_int32();
    }
    twister.init_genrand(42u);
    std::mt19937 oracle(42u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(twister.genrand_int32(), oracle());
    }
}

TEST(MersenneTwisterTest, ArrayInitialisationMatchesTheReference) {
    MersenneTwister twister;
    const std::array<uint32_t, 4> key{0x123u, 0x234u, 0x345u, 0x456u};
    twister.init_by_array(key);
    for (uint32_t expected : {1067595299u, 955945823u, 477289528u, 4107218783u, 4228976476u}) {
        EXPECT_EQ(twister.genrand_int32(), expected);
    }

    // The pointer form reads the same key.
    MersenneTwister viaPointer;
    viaPointer.init_by_array(key.data(), static_cast<int>(key.size()));
    // Five outputs were already drawn from this key, so it is set again to start level with the
    // pointer form. After the loop both stand at output 1001.
    twister.init_by_array(key);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(viaPointer.genrand_int32(), twister.genrand_int32());
    }
    // The reference's demo prints 1000 integers, then genrand_real2 values starting here.
    EXPECT_NEAR(twister.genrand_real2(), 0.76275443, 5e-9);
    EXPECT_NEAR(twister.genrand_real2(), 0.99000644, 5e-9);
}

TEST(MersenneTwisterTest, EmptyKeyReadsAsOneZeroWord) {
    MersenneTwister empty;
    // An empty key has no word to mix in, and must neither fail nor leave the generator unseeded.
    empty.init_by_array({});
    MersenneTwister zero;
    const std::array<uint32_t, 1> key{0u};
    zero.init_by_array(key);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(empty.genrand_int32(), zero.genrand_int32());
    }
}

// Each derived form consumes its own outputs and scales them by the reference constants.
TEST(MersenneTwisterTest, DerivedOutputsScaleTheIntegerOutput) {
    MersenneTwister twister;
    twister.init_genrand(2024u);
    std::mt19937 oracle(2024u);
    for (int i = 0; i < 1000; ++i) {
        // The int31 form drops the lowest bit to stay non-negative. The largest output,
        // 4294967295, becomes exactly 1 in real1 but stays below 1 in real2, and the added half
        // keeps real3 above 0 as well.
        ASSERT_EQ(twister.genrand_int31(), static_cast<int32_t>(oracle() >> 1));
        ASSERT_EQ(twister.genrand_real1(), oracle() * (1.0 / 4294967295.0));
        ASSERT_EQ(twister.genrand_real2(), oracle() * (1.0 / 4294967296.0));
        ASSERT_EQ(twister.genrand_real3(), (oracle() + 0.5) * (1.0 / 4294967296.0));
        // The 53-bit form takes two outputs, the first giving the upper 27 bits and the second the
        // lower 26, so `a` must be drawn before `b`. Each round uses six outputs in all.
        const uint32_t a = oracle() >> 5;
        const uint32_t b = oracle() >> 6;
        ASSERT_EQ(twister.genrand_res53(), (a * 67108864.0 + b) * (1.0 / 9007199254740992.0));
    }
}

} // namespace
