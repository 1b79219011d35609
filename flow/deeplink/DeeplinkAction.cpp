/*
 * Turns a deeplink's action text into a member, taking text made of digits alone as a number and
 * anything else as a name.
 */
#include "flow/deeplink/DeeplinkAction.h"

#include "platform/json/EnumNames.h"

#include <charconv>

namespace Quillmoor::Fablegrove::Deeplink {

std::optional<DeeplinkAction> ParseDeeplinkAction(std::string_view value) {
    static constexpr DeeplinkAction Members[] = {DeeplinkAction::Purchase, DeeplinkAction::Reward};
    // "1" gives Reward and "2" gives none. "-1" is not all digits, so it goes to the name lookup.
    if (!value.empty() && value.find_first_not_of("0123456789") == std::string_view::npos) {
        int number = -1;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        // Digits too large for an int, such as "99999999999", name no action.
        if (ec != std::errc() || end != value.data() + value.size()) {
            return std::nullopt;
        }
        for (const auto member : Members) {
            if (static_cast<int>(member) == number) {
                return member;
            }
        }
        return std::nullopt;
    }
    DeeplinkAction action{};
    if (Platform::Json::TryParseEnum(value, action)) {
        return action;
    }
    return std::nullopt;
}

} // namespace Quillmoor::Fablegrove::Deeplink
