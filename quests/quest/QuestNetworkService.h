#pragma once

#include "economy/quest/IQuestScenarioService.h"
#include "flow/network/ANetworkService.h"
#include "platform/di/Types.h"
#include "quests/quest/IQuestNetworkService.h"

#include <memory>

namespace Quillmoor::Fablegrove::Quest {

// Hands every delivery to the board's operation log ("fillTarget", sent at once). The quest data and
// reset calls have no server resource: both fail as not implemented.
class QuestNetworkService final : public Network::ANetworkService, public IQuestNetworkService {
public:
    using Interfaces = Platform::Di::Types<IQuestNetworkService, Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<IQuestScenarioService>;

    explicit QuestNetworkService(std::shared_ptr<IQuestScenarioService> questScenarioService)
        : _questScenarioService(std::move(questScenarioService)) {}

    Platform::Tasks::Task<GetQuestDataResponse> GetDataAsync(std::optional<std::string> parentId) override;
    Platform::Tasks::Task<ResetQuestStateResponse> ResetStateAsync() override;
    void ProgressQuest(ProgressQuestRequest request, Platform::Tasks::CancellationToken cancellationToken,
                       ResultCallback callback) override;

private:
    std::shared_ptr<IQuestScenarioService> _questScenarioService;
};

} // namespace Quillmoor::Fablegrove::Quest
