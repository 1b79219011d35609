#pragma once

#include "flow/deeplink/IDeeplinkHandle.h"
#include "framework/logging/Log.h"
#include "framework/logging/LogManager.h"

#include <optional>
#include <string>

namespace Quillmoor::Fablegrove::Deeplink {

class ADeeplinkHandle : public IDeeplinkHandle {
protected:
    // The parameter's value; none when it is missing or empty (an empty id names nothing).
    static std::optional<std::string> Parameter(const DeeplinkParameters& deeplink, const std::string& name) {
        const auto found = deeplink.find(name);
        if (found == deeplink.end() || found->second.empty()) {
            return std::nullopt;
        }
        return found->second;
    }

    Log _log = LogManager::GetLogger(LogChannels::Deeplink);
};

} // namespace Quillmoor::Fablegrove::Deeplink
