#pragma once

#include "platform/engine/Math.h"

#include <optional>
#include <string_view>

namespace Platform::Engine {

// A colour written as HTML writes it: "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (hexadecimal digits in
// any case; a missing alpha is opaque), or one of the names below in any case. Anything else is none.
//
// Names: red, cyan, blue, darkblue, lightblue, purple, yellow, lime, fuchsia, white, silver, grey, gray,
// black, orange, brown, maroon, green, olive, navy, teal, aqua, magenta.
std::optional<Color> ParseHtmlColor(std::string_view text);

} // namespace Platform::Engine
