#pragma once

#include <map>
#include <optional>
#include <string>

namespace Quillmoor::Fablegrove::Swrve {

// Text attributes of a custom event or a user update.
using SwrvePayload = std::map<std::string, std::string>;

// Custom events to the customer-engagement service.
class ISwrveService {
public:
    virtual ~ISwrveService() = default;
    virtual void SendCustomEvent(const std::string& eventName, const std::optional<SwrvePayload>& payload) = 0;
};

} // namespace Quillmoor::Fablegrove::Swrve
