#pragma once

#include "flow/network/ApiRequestService.h"
#include "framework/common/bases/AService.h"
#include "framework/logging/Log.h"
#include "platform/di/Types.h"

#include <memory>

namespace Quillmoor::Fablegrove::Network {

// Base of a feature's real network service: its calls go to the game server through ApiRequestService.
class ANetworkService : public Common::AService {
public:
    ANetworkService();

    void Init(std::shared_ptr<Network::ApiRequestService> apiRequestService) {
        _apiRequestService = std::move(apiRequestService);
    }
    using InjectMethods = Platform::Di::Extend<AService::InjectMethods, &ANetworkService::Init>;

protected:
    const Fablegrove::Log& Log() const { return _log; }
    const std::shared_ptr<Network::ApiRequestService>& ApiRequestService() const { return _apiRequestService; }

private:
    Fablegrove::Log _log;
    std::shared_ptr<Network::ApiRequestService> _apiRequestService;
};

} // namespace Quillmoor::Fablegrove::Network
