#pragma once

#include <array>
#include <cstdint>

namespace Fablegrove::LocalServer {

// The 32-bit Mersenne Twister (MT19937) as its authors define it: the state of 624 words seeded by the
// linear recurrence with 1812433253, regenerated 624 words at a time, each output tempered. The board
// replay gives every operation a fresh one seeded with the operation's own seed.
class Mt19937 {
public:
    explicit Mt19937(std::uint32_t seed);

    std::uint32_t Next();

private:
    void Regenerate();

    static constexpr int Words = 624;
    static constexpr int Shift = 397;

    std::array<std::uint32_t, Words> _state;
    int _next = Words;
};

} // namespace Fablegrove::LocalServer
