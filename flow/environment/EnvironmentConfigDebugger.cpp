/*
 * Overrides the game-server address from the debug options. Awake applies the address kept in the
 * preferences, Start adds the options, and both buttons end in SetConfigEndpointUrl, which stores
 * or deletes the address, applies it and restarts the game flow. The edit field is only a text
 * buffer: typing in it changes nothing until "Set Endpoint" is used.
 */
#include "flow/environment/EnvironmentConfigDebugger.h"

#include "flow/environment/EnvironmentConfig.h"
#include "framework/logging/LogManager.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Preferences.h"

namespace Quillmoor::Fablegrove::Environment {

using Platform::Engine::Preferences;

namespace {
const Log& EnvironmentLog() {
    static const Log log = LogManager::GetLogger(LogChannels::Network);
    return log;
}
} // namespace

void EnvironmentConfigDebugger::Awake() {
    AMonoDebugger::Awake();
    // Read before the stored address is applied, which would overwrite it; "Default Endpoint" goes
    // back to this value.
    _defaultEndpoint = EnvironmentConfig::ApiEndpoint();
    auto stored = Preferences::GetString(ApiEndpointKey);
    if (!stored.empty()) {
        // The field shows the stored text even when UpdateApiEndpoint refuses it.
        _endpointInEditField = stored;
        UpdateApiEndpoint(stored);
    } else {
        _endpointInEditField = EnvironmentConfig::ApiEndpoint();
    }
}

void EnvironmentConfigDebugger::Start() {
    AMonoDebugger::Start();
    AddOption(Action([this] { DefaultEndpoint(); }), "Default Endpoint");
    AddOption<std::string>([this] { return Endpoint(); }, [this](std::string value) { SetEndpoint(std::move(value)); },
                           "Endpoint");
    AddOption(Action([this] { SetEndpointAction(); }), "Set Endpoint");
}

void EnvironmentConfigDebugger::UpdateApiEndpoint(const std::string& endpointUrl) {
    if (EnvironmentConfig::TrySetApiEndpoint(endpointUrl)) {
        EnvironmentLog().Info("ApiEndpoint=" + EnvironmentConfig::ApiEndpoint());
        return;
    }
    EnvironmentLog().Exception(
        std::make_exception_ptr(Platform::Core::ArgumentException("Not an allowed server address: " + endpointUrl)));
}

void EnvironmentConfigDebugger::SetConfigEndpointUrl(std::optional<std::string> endpointUrl) {
    if (endpointUrl) {
        Preferences::SetString(ApiEndpointKey, *endpointUrl);
        UpdateApiEndpoint(*endpointUrl);
    } else {
        // With the key gone, the next Awake finds nothing to apply.
        Preferences::DeleteKey(ApiEndpointKey);
        EnvironmentConfig::TrySetApiEndpoint(_defaultEndpoint);
    }
    // Saved before the restart, so the choice is already written when the flow starts over.
    Preferences::Save();
    if (_orchestrationService) {
        _orchestrationService->Restart();
    }
}

} // namespace Quillmoor::Fablegrove::Environment
