#pragma once

#include <array>
#include <cstdint>

namespace Fablegrove::LocalServer {

// The 32-bit Mersenne Twister (MT19937) as its authors define it: the state of 624 words seeded by the
// linear recurrence with 1812433253, regenerated ("twisted") word by word, each output tempered. The board
// replay gives every operation a fresh one seeded with the operation's own seed and draws a few numbers
// from it, so both the seeding and the twist run only as far as the draws need: word i is twisted when
// it is output, from itself, word i + 1 and word i + 397, which is the order the definition's block
// twist updates them in, so the outputs are the definition's.
class Mt19937 {
public:
    explicit Mt19937(std::uint32_t seed);

    std::uint32_t Next();

private:
    static constexpr int Words = 624;
    static constexpr int Shift = 397;

    // Seeds the words up to `last`.
    void SeedUpTo(int last);
    void Twist(int word);

    std::array<std::uint32_t, Words> _state;
    // Words seeded so far.
    int _seeded = 1;
    // The word output next.
    int _next = 0;
};

} // namespace Fablegrove::LocalServer
