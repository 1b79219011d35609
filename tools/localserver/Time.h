#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Fablegrove::LocalServer {

// A UTC time in milliseconds since 0001-01-01T00:00:00Z. 0 is "no time", the client's default date-time
// (a currency whose charge is not running).
using Millis = std::int64_t;
inline constexpr Millis NoTime = 0;

// The system clock in UTC.
Millis UtcNow();

// "2026-03-01T12:00:00.250Z"; NoTime is "0001-01-01T00:00:00.000Z".
std::string ToIso(Millis time);
// Reads what ToIso writes (the fraction and the "Z" may be left out); none for anything else.
std::optional<Millis> ParseIso(std::string_view text);

} // namespace Fablegrove::LocalServer
