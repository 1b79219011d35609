#pragma once

#include <string>
#include <string_view>

namespace Platform::Json {

// The member-name rule of every JSON text the game writes: "PlayerId" -> "playerId", "UIState" -> "uiState",
// "ID" -> "id", "IsCIA" -> "isCIA". A leading run of capitals is lowered except for the last one when it starts
// the next word; a name that does not start with a capital is unchanged.
std::string ToCamelCase(std::string_view name);

} // namespace Platform::Json
