#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Quillmoor::Fablegrove::Network {

// Bodies up to this size are shown in the log (masked); larger ones only by their length, so a large reply
// is neither parsed again for the log nor written out whole.
inline constexpr std::size_t MaxMaskedBodyBytes = 64 * 1024;
// At most this much of a masked body is written; the rest is replaced by a note of the full length.
inline constexpr std::size_t MaxLoggedBodyChars = 2048;

// The text of a request or reply body as it may be logged: the values of "token" and "refreshToken"
// (any case, at any depth) masked; a body that is no JSON shown only by its length, since it could hold
// anything; at most MaxLoggedBodyChars of it.
std::string MaskBodyForLog(std::string_view body);

} // namespace Quillmoor::Fablegrove::Network
