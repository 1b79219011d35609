#pragma once

#include "flow/deeplink/DeeplinkAction.h"

#include <map>
#include <string>

namespace Quillmoor::Fablegrove::Deeplink {

// A deeplink's parameters: names to values, as the engagement library parsed them from the query.
using DeeplinkParameters = std::map<std::string, std::string>;

// Carries out the deeplinks of one action.
class IDeeplinkHandle {
public:
    virtual ~IDeeplinkHandle() = default;
    virtual DeeplinkAction Action() const = 0;
    virtual void Execute(const DeeplinkParameters& deeplink) = 0;
};

// The reward deeplink, which holds rewards back until the log-in has finished.
class IRewardDeeplinkHandle {
public:
    virtual ~IRewardDeeplinkHandle() = default;
    // From now on rewards are fetched; the ones held so far are fetched at once, in their order.
    virtual void SetReady() = 0;
};

} // namespace Quillmoor::Fablegrove::Deeplink
