#pragma once

#include <string_view>

namespace Quillmoor::Fablegrove::DebugTools {

// The bare member name of a stringised member pointer: "&OrchestrationDebugger::Restart" gives "Restart".
// C++ keeps no method names at run time, so the option macros hand the spelling over at compile time.
constexpr std::string_view MethodName(std::string_view spelling) {
    const auto colon = spelling.rfind(':');
    if (colon != std::string_view::npos) {
        spelling.remove_prefix(colon + 1);
    }
    while (!spelling.empty() && (spelling.front() == '&' || spelling.front() == ' ')) {
        spelling.remove_prefix(1);
    }
    while (!spelling.empty() && spelling.back() == ' ') {
        spelling.remove_suffix(1);
    }
    return spelling;
}

} // namespace Quillmoor::Fablegrove::DebugTools
