#pragma once

#include "builder/builder/BuilderConfig.h"
#include "builder/builder/BuilderModel.h"
#include "builder/builder/BuilderState.h"
#include "builder/builder/IBuilderNetworkService.h"
#include "builder/builder/ILocation.h"
#include "economy/balance/BalanceService.h"
#include "economy/builder/IBuilderService.h"
#include "economy/reward/IRewardService.h"
#include "framework/common/bases/AService.h"
#include "framework/customtime/API/IGameClock.h"
#include "framework/logging/Log.h"
#include "platform/di/Types.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <memory>
#include <optional>
#include <string>

namespace Quillmoor::Fablegrove::Builder {

// The builder's command side: adopts the builder data of the log-in, holds the screen mode, buys blocks
// and collects location rewards on the server, merges the replies into the model, the balance and the bag,
// publishes the builder statistics ("Location", "Milestone", "Blocks") and events, and downloads the
// location templates ahead of time.
class BuilderService final : public Common::AService, public IBuilderService {
public:
    using Interfaces = Platform::Di::Types<IBuilderService, Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<BuilderModel, IBuilderNetworkService, Balance::BalanceService,
                                       Fablegrove::Reward::IRewardService, CustomTime::API::IGameClock>;

    BuilderService(std::shared_ptr<BuilderModel> model, std::shared_ptr<IBuilderNetworkService> networkService,
                   std::shared_ptr<Balance::BalanceService> balanceService,
                   std::shared_ptr<Fablegrove::Reward::IRewardService> rewardService,
                   std::shared_ptr<CustomTime::API::IGameClock> clock);

    BuilderMode Mode() const override { return _mode; }
    void SetMode(BuilderMode mode) override;

    // The builder data of the log-in reply. The configuration is required; no state is an empty one.
    void UpdateData(std::shared_ptr<BuilderConfig> config, std::shared_ptr<BuilderState> state);
    // Fetches the builder data and applies it like UpdateData.
    Platform::Tasks::Task<> GetDataAsync(Platform::Tasks::CancellationToken cancellationToken);

    Platform::Tasks::Task<> CompleteBlockAsync(std::string locationId, std::string milestoneId, std::string blockId,
                                               Platform::Tasks::CancellationToken cancellationToken) override;
    Platform::Tasks::Task<> CollectLocationRewardsAsync(std::string locationId,
                                                        Platform::Tasks::CancellationToken cancellationToken) override;
    // Starts the builder again from that location, or from nothing without one.
    Platform::Tasks::Task<> ResetStateAsync(std::optional<std::string> locationId,
                                            Platform::Tasks::CancellationToken cancellationToken);

    // The loading task: downloads what the current location's template needs while the next location's
    // download runs beside it. Never fails; a failed download is reported as "LocationDownloadFailed".
    Platform::Tasks::Task<> PreloadCurrentLocationAssetAsync(Platform::Tasks::CancellationToken cancellationToken);

private:
    // These run in the service's scope.
    Platform::Tasks::Task<> GetDataCoreAsync(Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> CompleteBlockCoreAsync(std::string locationId, std::string milestoneId,
                                                   std::string blockId,
                                                   Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> CollectLocationRewardsCoreAsync(std::string locationId,
                                                            Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> ResetStateCoreAsync(std::optional<std::string> locationId,
                                                Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> PreloadCurrentLocationAssetCoreAsync(Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> PreloadNextLocationAssetAsync(Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> PreloadLocationAssetAsync(std::shared_ptr<const ILocation> location,
                                                      Platform::Tasks::CancellationToken cancellationToken);

    void StartNextLocationPreload(Platform::Tasks::CancellationToken cancellationToken);
    void PublishStatistics();

    Log _log;
    BuilderMode _mode = BuilderMode::Default;
    std::shared_ptr<BuilderModel> _model;
    std::shared_ptr<IBuilderNetworkService> _networkService;
    std::shared_ptr<Balance::BalanceService> _balanceService;
    std::shared_ptr<Fablegrove::Reward::IRewardService> _rewardService;
    std::shared_ptr<CustomTime::API::IGameClock> _clock;
};

} // namespace Quillmoor::Fablegrove::Builder
