#pragma once

#include <string>
#include <string_view>

namespace Quillmoor::Fablegrove::Network {

// The text of a request or reply body as it may be logged: the values of "token" and "refreshToken"
// (any case, at any depth) masked; a body that is no JSON shown only by its length, since it could hold
// anything.
std::string MaskBodyForLog(std::string_view body);

} // namespace Quillmoor::Fablegrove::Network
