/*
 * Answers a rules request from the loaded Config with a delay before and after the draw, both
 * under the caller's token.
 */
#include "games/potions/MockPotionsNetworkService.h"

#include "platform/core/Exceptions.h"
#include "platform/json/JsonBinding.h"

namespace Quillmoor::Fablegrove::Games::Potions {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

Task<std::shared_ptr<PotionsConfig>> MockPotionsNetworkService::GetPotionsConfig(CancellationToken cancellationToken) {
    return Scope().Start(&MockPotionsNetworkService::GetPotionsConfigCoreAsync, this, std::move(cancellationToken));
}

Task<std::shared_ptr<PotionsConfig>>
MockPotionsNetworkService::GetPotionsConfigCoreAsync(CancellationToken cancellationToken) {
    auto outbound = WaitOutboundDelayAsync(cancellationToken);
    co_await outbound;
    // Looked at only after the outbound delay, so a failed load surfaces at the point where a
    // server's answer would begin.
    if (!Config) {
        throw Platform::Core::InvalidOperationException("The potions rules did not load");
    }
    // Every call builds its own config object, which the caller may change.
    auto config = Config->GetConfigForSession();
    auto inbound = WaitInboundDelayAsync(cancellationToken);
    co_await inbound;
    co_return config;
}

} // namespace Quillmoor::Fablegrove::Games::Potions
