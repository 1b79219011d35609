#pragma once

namespace Quillmoor::Fablegrove::Common {

// A retry limit that never runs out: the operation is tried again after every failure until it succeeds or
// is cancelled. Any negative limit reads the same way.
inline constexpr int UnlimitedRetries = -1;

constexpr bool IsUnlimitedRetries(int retriesLimit) noexcept {
    return retriesLimit < 0;
}

} // namespace Quillmoor::Fablegrove::Common
