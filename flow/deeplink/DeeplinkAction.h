#pragma once

#include "platform/json/Json.h"

#include <optional>
#include <string_view>

namespace Quillmoor::Fablegrove::Deeplink {

enum class DeeplinkAction { Purchase = 0, Reward = 1 };
FG_JSON_ENUM(DeeplinkAction, Purchase, Reward)

// The action a deeplink's "action" value names: a member's name in any case, or the decimal value of a
// member. Anything else (an unknown name or number, signs, spaces, lists of names) names none.
std::optional<DeeplinkAction> ParseDeeplinkAction(std::string_view value);

} // namespace Quillmoor::Fablegrove::Deeplink
