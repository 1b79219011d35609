/*
 * Sends each deeplink to the one handle registered for its action. The constructor sorts the
 * handles into a map by action; Execute finds the action text, parses it, looks up the handle and
 * runs it, logging and returning at the first step that fails.
 */
#include "flow/deeplink/DeeplinkService.h"

#include "framework/logging/LogManager.h"
#include "platform/core/Exceptions.h"
#include "platform/json/EnumNames.h"

#include <fmt/format.h>

namespace Quillmoor::Fablegrove::Deeplink {

DeeplinkService::DeeplinkService(std::vector<std::shared_ptr<IDeeplinkHandle>> handles)
    : _log(LogManager::GetLogger(LogChannels::Deeplink)) {
    for (auto& handle : handles) {
        if (!handle) {
            continue;
        }
        // Read before the handle is moved into the map, as the message below needs it too.
        const auto action = handle->Action();
        // A second handle for one action stops construction instead of being dropped unnoticed.
        if (!_mapHandles.emplace(action, std::move(handle)).second) {
            throw Platform::Core::ArgumentException(
                fmt::format("Two deeplink handles for action {0}", Platform::Json::EnumToString(action)));
        }
    }
}

void DeeplinkService::Execute(const DeeplinkParameters& deeplink) {
    const auto value = deeplink.find(ActionKey);
    if (value == deeplink.end()) {
        _log.Error("Failed to get deeplink action type");
        return;
    }
    const auto action = ParseDeeplinkAction(value->second);
    if (!action) {
        _log.Error("Failed to parse deeplink action type: " + value->second);
        return;
    }
    const auto handle = _mapHandles.find(*action);
    if (handle == _mapHandles.end()) {
        _log.Error(fmt::format("Not implemented handle for deeplink action type: {0}",
                               Platform::Json::EnumToString(*action)));
        return;
    }
    // A handle's exception is logged here and does not reach the caller.
    try {
        handle->second->Execute(deeplink);
    } catch (...) {
        _log.Exception(std::current_exception());
    }
}

} // namespace Quillmoor::Fablegrove::Deeplink
