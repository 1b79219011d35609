/*
 * Turns words from one shared system random source into hex text and board seeds.
 */
#include "tools/localserver/Random.h"

#include <random>

namespace Fablegrove::LocalServer {

namespace {
std::random_device& Source() {
    // The system's nondeterministic source (getrandom on Linux); never seeded, never predictable.
    static std::random_device source;
    return source;
}
} // namespace

std::string RandomHex(std::size_t bytes) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes * 2);
    auto& source = Source();
    while (text.size() < bytes * 2) {
        auto word = source();
        // Takes the lowest byte first: 0x12345678 gives "78563412". Ten bytes need three words,
        // the last used only by half.
        for (int i = 0; i < 4 && text.size() < bytes * 2; ++i, word >>= 8) {
            text += Digits[(word >> 4) & 0xF];
            text += Digits[word & 0xF];
        }
    }
    return text;
}

std::int32_t RandomSeed() {
    // Values above the signed maximum wrap to negative seeds: 0xFFFFFFFF becomes -1.
    return static_cast<std::int32_t>(Source()());
}

} // namespace Fablegrove::LocalServer
