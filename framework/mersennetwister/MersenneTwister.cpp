/*
 * Fills a state of N words from a seed or a key and draws random numbers from it. Both ways of
 * seeding leave _mti at N, so the next draw regenerates the whole block before words are handed
 * out one by one. Every other draw goes through genrand_int32 and moves the same sequence on:
 * genrand_res53 takes two words, the rest one, so the order and kind of calls decide all later
 * values.
 */
#include "framework/mersennetwister/MersenneTwister.h"

namespace Quillmoor::Fablegrove::MersenneTwister {

namespace {
constexpr uint32_t UpperMask = 0x80000000u;
constexpr uint32_t LowerMask = 0x7FFFFFFFu;
} // namespace

// All arithmetic is on uint32_t, so products and sums wrap modulo 2^32 as the reference requires.

void MersenneTwister::init_genrand(uint32_t s) {
    _mt[0] = s;
    for (_mti = 1; _mti < N; _mti++) {
        _mt[_mti] = 1812433253u * (_mt[_mti - 1] ^ (_mt[_mti - 1] >> 30)) + static_cast<uint32_t>(_mti);
    }
}

void MersenneTwister::init_by_array(const uint32_t* init_key, int key_length) {
    init_genrand(19650218u);
    const uint32_t zero = 0;
    if (init_key == nullptr || key_length <= 0) {
        init_key = &zero;
        key_length = 1;
    }
    int i = 1;
    int j = 0;
    // Takes the larger of N and key_length as the step count, so each state word and each key word
    // is mixed in at least once; a 3-word key is cycled 208 times over 624 steps. Slot 0 is never
    // mixed directly but copied from the last slot on wrap.
    for (int k = (N > key_length ? N : key_length); k > 0; k--) {
        _mt[i] = (_mt[i] ^ ((_mt[i - 1] ^ (_mt[i - 1] >> 30)) * 1664525u)) + init_key[j] + static_cast<uint32_t>(j);
        i++;
        j++;
        if (i >= N) {
            _mt[0] = _mt[N - 1];
            i = 1;
        }
        if (j >= key_length) {
            j = 0;
        }
    }
    for (int k = N - 1; k > 0; k--) {
        _mt[i] = (_mt[i] ^ ((_mt[i - 1] ^ (_mt[i - 1] >> 30)) * 1566083941u)) - static_cast<uint32_t>(i);
        i++;
        if (i >= N) {
            _mt[0] = _mt[N - 1];
            i = 1;
        }
    }
    _mt[0] = 0x80000000u; // MSB is 1, assuring a non-zero initial array
}

void MersenneTwister::init_by_array(std::span<const uint32_t> init_key) {
    init_by_array(init_key.data(), static_cast<int>(init_key.size()));
}

uint32_t MersenneTwister::genrand_int32() {
    uint32_t y;
    if (_mti >= N) {
        if (_mti == N + 1) {
            init_genrand(5489u);
        }
        int kk = 0;
        for (; kk < N - M; kk++) {
            y = (_mt[kk] & UpperMask) | (_mt[kk + 1] & LowerMask);
            _mt[kk] = _mt[kk + M] ^ (y >> 1) ^ Mag01[y & 0x1u];
        }
        // From kk = 227 the word M places ahead would lie past the end, so the index wraps: 227
        // reads _mt[0], already regenerated in this pass.
        for (; kk < N - 1; kk++) {
            y = (_mt[kk] & UpperMask) | (_mt[kk + 1] & LowerMask);
            _mt[kk] = _mt[kk + (M - N)] ^ (y >> 1) ^ Mag01[y & 0x1u];
        }
        y = (_mt[N - 1] & UpperMask) | (_mt[0] & LowerMask);
        _mt[N - 1] = _mt[M - 1] ^ (y >> 1) ^ Mag01[y & 0x1u];
        _mti = 0;
    }

    y = _mt[_mti++];
    y ^= (y >> 11);
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= (y >> 18);
    return y;
}

int32_t MersenneTwister::genrand_int31() {
    return static_cast<int32_t>(genrand_int32() >> 1);
}

double MersenneTwister::genrand_real1() {
    return genrand_int32() * (1.0 / 4294967295.0);
}

double MersenneTwister::genrand_real2() {
    return genrand_int32() * (1.0 / 4294967296.0);
}

double MersenneTwister::genrand_real3() {
    return (static_cast<double>(genrand_int32()) + 0.5) * (1.0 / 4294967296.0);
}

double MersenneTwister::genrand_res53() {
    // Keeps 27 bits here and 26 below, joined as a * 2^26 + b and divided by 2^53. Separate
    // statements fix which draw comes first.
    const uint32_t a = genrand_int32() >> 5;
    const uint32_t b = genrand_int32() >> 6;
    return (a * 67108864.0 + b) * (1.0 / 9007199254740992.0);
}

} // namespace Quillmoor::Fablegrove::MersenneTwister
