#pragma once

#include "framework/logging/Log.h"
#include "platform/di/Factory.h"
#include "platform/di/Types.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "presentation/trails/TrailArgs.h"
#include "presentation/trails/TrailConfig.h"
#include "presentation/trails/TrailItemView.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Quillmoor::Fablegrove::Trails {

// One trail: turns a request into a schedule of launches and flies the tokens. Made by the service for
// each trail and never reused.
//
// Counting: every token is counted off exactly once, when it is done (landed, failed or cancelled) or,
// when the launches stop early (cancellation, failure), as one that never left. The trail is complete
// when the count reaches 0; the all-landed steps then run once.
class TrailHandle : public std::enable_shared_from_this<TrailHandle> {
public:
    using Inject =
        Platform::Di::Types<TrailItemView::Pool, Platform::Di::Arg<TrailConfig>, Platform::Di::Arg<TrailArgs>,
                            Platform::Di::Arg<Platform::Tasks::CancellationToken>>;
    using Factory =
        Platform::Di::PlaceholderFactory<TrailHandle, TrailConfig, TrailArgs, Platform::Tasks::CancellationToken>;

    // Computes the schedule (single precision throughout).
    TrailHandle(std::shared_ptr<TrailItemView::Pool> flyingTokenPool, TrailConfig config, TrailArgs args,
                Platform::Tasks::CancellationToken cancellationToken);
    TrailHandle(const TrailHandle&) = delete;
    TrailHandle& operator=(const TrailHandle&) = delete;

    // The service's hook, run once when the trail is complete and then cleared.
    std::function<void()> AllItemsLanded;

    // Only the first call has an effect: running tokens take the factor at once, later ones when they
    // leave, and the pauses between launches are divided by it.
    void SetTimeScale(float timeScale);
    // Ends when the trail is complete; with a token failure or a cancellation as soon as one happens (or at
    // once, when one happened before the wait was asked for).
    Platform::Tasks::Task<> WaitForAllItemsLanded();
    // Launches the tokens; ends when the last one has left. Called again, answers the same launches.
    Platform::Tasks::Task<> SendTrailAsync();

    std::int32_t ItemLeft() const noexcept { return _itemLeft; }
    std::int32_t ItemLeftToSpawn() const noexcept { return _itemLeftToSpawn; }
    float SpawnDelay() const noexcept { return _spawnDelay; }
    float ExplosionDuration() const noexcept { return _explosionDuration; }
    float FlightDuration() const noexcept { return _flightDuration; }
    float TimeScale() const noexcept { return _timeScale; }
    bool IsComplete() const noexcept { return _isComplete; }
    // Tokens taken from the pool and not yet back.
    std::size_t SpawnedCount() const noexcept { return _spawnedItems.size(); }

private:
    static Platform::Tasks::Task<> SendTrailWithDelayAsync(std::shared_ptr<TrailHandle> self, float delay,
                                                           Platform::Tasks::CancellationToken token);
    static Platform::Tasks::Task<> LaunchAllAsync(std::shared_ptr<TrailHandle> self, float delay,
                                                  Platform::Tasks::CancellationToken token);
    // One token, not awaited.
    void SendItemToTarget();
    static Platform::Tasks::Task<> SendItemToTargetAsync(std::shared_ptr<TrailHandle> self);
    static Platform::Tasks::Task<> TravelAndLandAsync(std::shared_ptr<TrailHandle> self,
                                                      Platform::Engine::Ref<TrailItemView> item);
    static Platform::Tasks::Task<> SendItemToTargetInternal(std::shared_ptr<TrailHandle> self,
                                                            Platform::Engine::Ref<TrailItemView> item,
                                                            Platform::Tasks::CancellationToken token);
    TrailItemView& GetItem();
    void ReleaseItem(const Platform::Engine::Ref<TrailItemView>& item);

    void OnItemFailed(const std::exception_ptr& error);
    // The launches stopped early: the tokens that never left are counted off.
    void DropUnlaunched();
    void CountOff(std::int32_t count);
    void Complete();

    Log _log;
    std::shared_ptr<TrailItemView::Pool> _trailItemPool;
    TrailConfig _config;
    TrailArgs _args;
    std::int32_t _itemLeft = 0;
    std::int32_t _itemLeftToSpawn = 0;
    std::vector<Platform::Engine::Ref<TrailItemView>> _spawnedItems;
    Platform::Tasks::CancellationToken _cancellationToken;
    std::optional<Platform::Tasks::Task<>> _internalTask;
    bool _isTimeScaleChanged = false;
    float _timeScale = 1.f;
    float _explosionDuration = 0.f;
    float _spawnDelay = 0.f;
    float _flightDuration = 0.f;
    std::optional<Platform::Tasks::TaskCompletionSource<>> _trailCompletionSource;
    // The first token failure or cancellation, for a wait asked for after it.
    std::exception_ptr _firstFailure;
    bool _isComplete = false;
};

} // namespace Quillmoor::Fablegrove::Trails
