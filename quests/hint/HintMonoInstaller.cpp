/*
 * Reads the hint timings and binds the hint service with them. The binding is the last step, so
 * both early returns leave the container without a hint service.
 */
#include "quests/hint/HintMonoInstaller.h"

#include "framework/analytics/IAnalyticsService.h"
#include "framework/logging/LogManager.h"
#include "platform/di/DiContainer.h"
#include "platform/json/Json.h"
#include "quests/hint/HintService.h"

#include <exception>
#include <string>

namespace Quillmoor::Fablegrove::Hint {

void HintMonoInstaller::InstallProductionBindings() {
    const auto log = LogManager::GetLogger(LogChannels::Hint);
    if (!SettingsJson) {
        log.Error("No hint settings: the board shows no hints");
        return;
    }
    HintService::Config config;
    // A malformed document throws here; catching it limits the failure to the hints and lets the
    // remaining installation go on.
    try {
        config = Platform::Json::Deserialize<HintService::Config>(SettingsJson->Text);
    } catch (const std::exception& failure) {
        std::string line("The hint settings ");
        line += SettingsJson->Name;
        line += " cannot be read, the board shows no hints: ";
        line += failure.what();
        log.Error(line);
        return;
    }
    // The parsed settings are passed explicitly as the constructor's Config argument.
    Container().BindInterfacesTo<HintService>().AsSingle().WithArguments(config);
}

} // namespace Quillmoor::Fablegrove::Hint
