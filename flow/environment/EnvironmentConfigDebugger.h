#pragma once

#include "flow/orchestration/OrchestrationService.h"
#include "framework/debugtools/AMonoDebugger.h"
#include "platform/di/Types.h"
#include "platform/engine/Component.h"

#include <memory>
#include <optional>
#include <string>

namespace Quillmoor::Fablegrove::Environment {

// Lets a tester point the game at another game server; the choice is kept in the preferences and applied
// again whenever this component is created.
class EnvironmentConfigDebugger final
    : public Platform::Engine::ComponentT<EnvironmentConfigDebugger, DebugTools::AMonoDebugger> {
public:
    static constexpr const char* ApiEndpointKey = "ApiEndpoint";

    void Init(std::shared_ptr<Orchestration::OrchestrationService> orchestrationService) {
        _orchestrationService = std::move(orchestrationService);
    }
    using InjectMethods =
        Platform::Di::Extend<DebugTools::AMonoDebugger::InjectMethods, &EnvironmentConfigDebugger::Init>;

    std::string OptionCategory() const override { return "Environment"; }

    void DefaultEndpoint() { SetConfigEndpointUrl(std::nullopt); }
    std::string Endpoint() const { return _endpointInEditField; }
    void SetEndpoint(std::string endpoint) { _endpointInEditField = std::move(endpoint); }
    void SetEndpointAction() { SetConfigEndpointUrl(_endpointInEditField); }

    void SetConfigEndpointUrl(std::optional<std::string> endpointUrl);
    // Applies an address when it is an allowed absolute server address; logs and ignores it otherwise.
    void UpdateApiEndpoint(const std::string& endpointUrl);

protected:
    void Awake() override;
    void Start() override;

private:
    std::shared_ptr<Orchestration::OrchestrationService> _orchestrationService;
    std::string _endpointInEditField;
    std::string _defaultEndpoint;
};

} // namespace Quillmoor::Fablegrove::Environment
