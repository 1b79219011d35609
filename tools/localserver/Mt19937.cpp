/*
 * Produces each number by twisting just the word about to be output, after seeding the state as
 * far as that twist reaches. Next calls Twist, which calls SeedUpTo, and `_next` and `_seeded`
 * carry the progress from draw to draw.
 */
#include "tools/localserver/Mt19937.h"

namespace Fablegrove::LocalServer {

Mt19937::Mt19937(std::uint32_t seed) {
    _state[0] = seed;
}

void Mt19937::SeedUpTo(int last) {
    for (; _seeded <= last; ++_seeded) {
        const std::uint32_t previous = _state[_seeded - 1];
        _state[_seeded] = 1812433253u * (previous ^ (previous >> 30)) + static_cast<std::uint32_t>(_seeded);
    }
}

void Mt19937::Twist(int word) {
    const int following = word + 1 == Words ? 0 : word + 1;
    const int shifted = word + Shift < Words ? word + Shift : word + Shift - Words;
    // Word 0 needs the seeds up to word 397; from word 226 on (226 + 397 = 623) the whole state is
    // seeded.
    SeedUpTo(word + Shift < Words ? word + Shift : Words - 1);
    // The top bit of this word joined with the lower 31 bits of the next one.
    const std::uint32_t joined = (_state[word] & 0x80000000u) | (_state[following] & 0x7FFFFFFFu);
    std::uint32_t twisted = joined >> 1;
    if (joined & 1u) {
        twisted ^= 0x9908B0DFu;
    }
    _state[word] = _state[shifted] ^ twisted;
}

std::uint32_t Mt19937::Next() {
    const int word = _next;
    Twist(word);
    _next = word + 1 == Words ? 0 : word + 1;
    std::uint32_t y = _state[word];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

} // namespace Fablegrove::LocalServer
