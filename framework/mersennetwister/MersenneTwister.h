#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace Quillmoor::Fablegrove::MersenneTwister {

// MT19937 exactly as the reference implementation with the 2002 initialisation. The board's draws are
// replayed by the game server from the seed, so every output must match the reference bit for bit.
class MersenneTwister {
public:
    static constexpr int N = 624;
    static constexpr int M = 397;
    static constexpr std::array<uint32_t, 2> Mag01{0x0u, 0x9908B0DFu};

    MersenneTwister() = default;

    void init_genrand(uint32_t s);
    // An empty key is read as the single word 0 (the reference would read past the key).
    void init_by_array(const uint32_t* init_key, int key_length);
    void init_by_array(std::span<const uint32_t> init_key);

    // Seeds with 5489 first when never seeded.
    uint32_t genrand_int32();
    // [0, 0x7FFFFFFF]
    int32_t genrand_int31();
    // [0, 1]
    double genrand_real1();
    // [0, 1)
    double genrand_real2();
    // (0, 1)
    double genrand_real3();
    // [0, 1) with 53-bit resolution
    double genrand_res53();

private:
    std::array<uint32_t, N> _mt{};
    // N + 1 means never seeded.
    int _mti = N + 1;
};

} // namespace Quillmoor::Fablegrove::MersenneTwister
