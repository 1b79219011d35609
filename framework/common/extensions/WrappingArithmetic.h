#pragma once

#include <cstdint>

namespace Quillmoor::Fablegrove::Common {

// 32-bit sums, differences, products and shifts that wrap round as two's complement, the way the server computes them,
// without the undefined behaviour of a signed overflow: the work is done unsigned and converted back.
inline std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

inline std::int32_t WrappingSubtract(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

inline std::int32_t WrappingMultiply(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// `a` shifted left by `count` taken modulo 32, as the server's 32-bit shift does.
inline std::int32_t WrappingShiftLeft(std::int32_t a, std::int32_t count) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) << (static_cast<std::uint32_t>(count) & 31u));
}

} // namespace Quillmoor::Fablegrove::Common
