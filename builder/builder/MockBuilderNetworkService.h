#pragma once

#include "builder/builder/BuilderConfig.h"
#include "builder/builder/BuilderState.h"
#include "builder/builder/IBuilderNetworkService.h"
#include "builder/builder/Location.h"
#include "economy/balance/BalanceModel.h"
#include "economy/balance/BalanceState.h"
#include "framework/balance/CurrencyValue.h"
#include "flow/network/AMockNetworkService.h"
#include "framework/customtime/API/IGameClock.h"
#include "platform/di/Types.h"

#include <memory>
#include <span>
#include <string>

namespace Quillmoor::Fablegrove::Builder {

// The builder without the game server: the configuration comes from a JSON text asset, the progress of the
// active location lives in the twin's state file, and prices are checked and charged against the local
// balance. Refusals (a block built twice, too few stars, a reward collected twice or too early, unknown
// ids) are logged and answered with an empty reply, from which the builder service changes nothing. It
// answers at once.
class MockBuilderNetworkService final : public Network::AMockNetworkService<BuilderState, BuilderConfig>,
                                        public IBuilderNetworkService {
public:
    using Interfaces =
        Platform::Di::Types<IBuilderNetworkService, Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<Balance::BalanceModel, CustomTime::API::IGameClock>;

    MockBuilderNetworkService(std::shared_ptr<Balance::BalanceModel> balanceModel,
                              std::shared_ptr<CustomTime::API::IGameClock> clock);

    // Without a state file the player is on no location yet.
    void Initialize() override;

    // The twin's own configuration and state objects.
    Platform::Tasks::Task<GetBuilderDataResponse>
    GetDataAsync(Platform::Tasks::CancellationToken cancellationToken) override;
    Platform::Tasks::Task<ResetBuilderStateResponse>
    ResetStateAsync(ResetBuilderStateRequest request, Platform::Tasks::CancellationToken cancellationToken) override;
    Platform::Tasks::Task<CompleteBlockResponse>
    CompleteBlockAsync(CompleteBlockRequest request, Platform::Tasks::CancellationToken cancellationToken) override;
    // A location counts as built when the state file has every one of its blocks built, whatever flags the
    // game's model holds.
    Platform::Tasks::Task<CollectLocationRewardsResponse>
    CollectLocationRewardsAsync(CollectLocationRewardsRequest request,
                                Platform::Tasks::CancellationToken cancellationToken) override;

private:
    CompleteBlockResponse CompleteBlock(const CompleteBlockRequest& request);
    CollectLocationRewardsResponse CollectLocationRewards(const CollectLocationRewardsRequest& request);

    BuilderState& EnsureState();
    // The stored active location when it is `locationId`, else null.
    std::shared_ptr<LocationState> FindActiveLocation(const std::string& locationId);
    // The active location's state made `locationId` (a fresh one when another location was active).
    LocationState& ActivateLocation(const std::string& locationId);
    const BlockState* FindBlockState(const CompleteBlockRequest& request);
    bool TryGetLocation(const std::string& locationId, std::shared_ptr<Location>& location) const;
    static bool IsBuilt(const Location& location, const LocationState& state);
    // The balance the credit and debit leave, stamped now so that the game's unforced merge takes it.
    Balance::BalanceState PredictBalance(std::span<const Balance::CurrencyValue> credit,
                                         std::span<const Balance::CurrencyValue> debit) const;

    std::shared_ptr<Balance::BalanceModel> _balanceModel;
    std::shared_ptr<CustomTime::API::IGameClock> _clock;
};

} // namespace Quillmoor::Fablegrove::Builder
