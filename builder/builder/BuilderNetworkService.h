#pragma once

#include "builder/builder/IBuilderNetworkService.h"
#include "flow/network/ANetworkService.h"
#include "platform/di/Types.h"

namespace Quillmoor::Fablegrove::Builder {

// The builder on the game server. Every call is sent again after each failure and its dialog, without
// limit, so only a cancellation or a restart ends one with a failure. The data and the reset must carry a
// builder, so an empty reply to them counts as a failed send; an empty reply to a purchase or a collect
// changes nothing, like a reply that names no new state.
class BuilderNetworkService final : public Network::ANetworkService, public IBuilderNetworkService {
public:
    using Interfaces =
        Platform::Di::Types<IBuilderNetworkService, Platform::Di::IInitializable, Platform::Di::IDisposable>;

    static constexpr const char* BuilderPath = "builder";
    static constexpr const char* BlockPath = "builder/block";
    static constexpr const char* LocationPath = "builder/location";

    Platform::Tasks::Task<GetBuilderDataResponse>
    GetDataAsync(Platform::Tasks::CancellationToken cancellationToken) override;
    Platform::Tasks::Task<ResetBuilderStateResponse>
    ResetStateAsync(ResetBuilderStateRequest request, Platform::Tasks::CancellationToken cancellationToken) override;
    Platform::Tasks::Task<CompleteBlockResponse>
    CompleteBlockAsync(CompleteBlockRequest request, Platform::Tasks::CancellationToken cancellationToken) override;
    Platform::Tasks::Task<CollectLocationRewardsResponse>
    CollectLocationRewardsAsync(CollectLocationRewardsRequest request,
                                Platform::Tasks::CancellationToken cancellationToken) override;

private:
    static Platform::Tasks::Task<ResetBuilderStateResponse> WrapStateAsync(Platform::Tasks::Task<BuilderState> reply);
    template <class TResponse>
    static Platform::Tasks::Task<TResponse> EmptyIfNoneAsync(Platform::Tasks::Task<std::optional<TResponse>> reply);
};

} // namespace Quillmoor::Fablegrove::Builder
