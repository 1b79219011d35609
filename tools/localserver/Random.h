#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Fablegrove::LocalServer {

// From the operating system's random source: `bytes` random bytes as lower-case hex text.
std::string RandomHex(std::size_t bytes);
// A board seed: any 32-bit signed value.
std::int32_t RandomSeed();

} // namespace Fablegrove::LocalServer
