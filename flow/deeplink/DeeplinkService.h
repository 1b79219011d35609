#pragma once

#include "flow/deeplink/DeeplinkAction.h"
#include "flow/deeplink/IDeeplinkHandle.h"
#include "framework/common/bases/AService.h"
#include "framework/logging/Log.h"
#include "platform/di/Types.h"

#include <map>
#include <memory>
#include <vector>

namespace Quillmoor::Fablegrove::Deeplink {

// Hands each deeplink to the handle of the action its "action" parameter names. Every refusal is an error
// line on the Deeplink channel; nothing is shown to the player.
class DeeplinkService final : public Common::AService {
public:
    using Interfaces = Platform::Di::Types<Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<Platform::Di::All<IDeeplinkHandle>>;

    static constexpr const char* ActionKey = "action";

    // Two handles of one action are an ArgumentException.
    explicit DeeplinkService(std::vector<std::shared_ptr<IDeeplinkHandle>> handles);

    void Execute(const DeeplinkParameters& deeplink);

private:
    Log _log;
    std::map<DeeplinkAction, std::shared_ptr<IDeeplinkHandle>> _mapHandles;
};

} // namespace Quillmoor::Fablegrove::Deeplink
