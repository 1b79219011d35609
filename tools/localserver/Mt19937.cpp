#include "tools/localserver/Mt19937.h"

namespace Fablegrove::LocalServer {

Mt19937::Mt19937(std::uint32_t seed) {
    _state[0] = seed;
    for (int i = 1; i < Words; ++i) {
        const std::uint32_t previous = _state[i - 1];
        _state[i] = 1812433253u * (previous ^ (previous >> 30)) + static_cast<std::uint32_t>(i);
    }
}

void Mt19937::Regenerate() {
    for (int i = 0; i < Words; ++i) {
        // The top bit of this word joined with the lower 31 bits of the next one.
        const std::uint32_t joined = (_state[i] & 0x80000000u) | (_state[(i + 1) % Words] & 0x7FFFFFFFu);
        std::uint32_t twisted = joined >> 1;
        if (joined & 1u) {
            twisted ^= 0x9908B0DFu;
        }
        _state[i] = _state[(i + Shift) % Words] ^ twisted;
    }
    _next = 0;
}

std::uint32_t Mt19937::Next() {
    if (_next >= Words) {
        Regenerate();
    }
    std::uint32_t y = _state[_next++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

} // namespace Fablegrove::LocalServer
