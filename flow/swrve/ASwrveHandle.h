/*
 * Gives derived handles the engagement service and a logger on its channel. The container supplies
 * the service through Init, after construction, so Swrve() is still null in a derived constructor.
 */
#pragma once

#include "flow/swrve/SwrveService.h"
#include "framework/logging/Log.h"
#include "framework/logging/LogManager.h"
#include "platform/di/Types.h"

#include <memory>

namespace Quillmoor::Fablegrove::Swrve {

// Base of the handles that turn game events into engagement events.
class ASwrveHandle : public Platform::Di::IInitializable, public Platform::Di::IDisposable {
public:
    void Init(std::shared_ptr<SwrveService> swrveService) { _swrveService = std::move(swrveService); }
    using InjectMethods = Platform::Di::Methods<&ASwrveHandle::Init>;

    // Empty defaults let a handle override only the part of the lifecycle it needs.
    void Initialize() override {}
    void Dispose() override {}

protected:
    const std::shared_ptr<SwrveService>& Swrve() const { return _swrveService; }

    Log _log = LogManager::GetLogger(LogChannels::Swrve);

private:
    std::shared_ptr<SwrveService> _swrveService;
};

} // namespace Quillmoor::Fablegrove::Swrve
