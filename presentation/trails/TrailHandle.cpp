/*
 * Flies one batch of tokens from a start point to an end point, launched together or spaced out,
 * and counts them off as they finish. The constructor splits the duration into launch pauses,
 * scatter time and flight time. SendTrailAsync starts the launches, and each token then runs its
 * own unawaited coroutine, which takes a view from the pool, moves it, lands it, gives it back and
 * lowers _itemLeft. At zero, Complete runs the caller's callback, releases the waiters and calls
 * the hook, in that order. The coroutines share ownership of the handle, so it outlives its
 * running tokens.
 */
#include "presentation/trails/TrailHandle.h"

#include "framework/logging/LogManager.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/Waits.h"
#include "platform/tasks/WhenAll.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Quillmoor::Fablegrove::Trails {

using Platform::Engine::Ref;
using Platform::Engine::Vector3;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

TrailHandle::TrailHandle(std::shared_ptr<TrailItemView::Pool> flyingTokenPool, TrailConfig config, TrailArgs args,
                         CancellationToken cancellationToken)
    : _log(LogManager::GetLogger(LogChannels::UI)), _trailItemPool(std::move(flyingTokenPool)), _config(config),
      _args(std::move(args)), _cancellationToken(std::move(cancellationToken)) {
    // A request for no tokens (or fewer) flies none and is complete as soon as it is sent.
    const std::int32_t count = std::max(std::min(_args.Amount, _config.MaxAmount()), 0);
    _itemLeft = _itemLeftToSpawn = count;
    _spawnedItems.reserve(static_cast<std::size_t>(count));
    const float spawnShare = std::clamp(_config.SpawnRelativeDuration(), 0.f, 1.f);
    if (count == 0) {
        return;
    }
    const auto n = static_cast<float>(count);
    // At most n / (n + 1) of the duration goes to launching, so every token keeps time to travel.
    const float launchShare = std::min(n / (n + 1.f), spawnShare);
    // Worked example: 4 tokens, 2 seconds, launch share 0.5 and explosion share 0.25 give pauses
    // of 0.5 * 2 / 4 = 0.25 s, unless the configured maximum is shorter. The remaining 1 s becomes
    // 0.25 s of scatter and 0.75 s of flight.
    _spawnDelay = std::min(std::fabs(_config.MaxSpawnDelay()), launchShare * _config.Duration() / n);
    const float explosionShare = std::clamp(_config.ExplosionRelativeDuration(), 0.f, 1.f);
    const float rest = (1.f - launchShare) * _config.Duration();
    if (explosionShare > 0.f) {
        _explosionDuration = rest * explosionShare;
        _flightDuration = rest * (1.f - explosionShare);
    } else {
        _flightDuration = rest;
    }
}

// Reaches only tokens already in _spawnedItems; later ones pick the factor up in
// SendItemToTargetAsync, and LaunchAllAsync reads it during its pauses.
void TrailHandle::SetTimeScale(float timeScale) {
    if (_isTimeScaleChanged) {
        return;
    }
    _isTimeScaleChanged = true;
    _timeScale = timeScale;
    for (const auto& item : _spawnedItems) {
        if (auto* view = item.Get()) {
            view->SetTimeScale(timeScale);
        }
    }
}

Task<> TrailHandle::WaitForAllItemsLanded() {
    if (!_trailCompletionSource) {
        _trailCompletionSource.emplace();
        // Failure is checked before completion, because a trail with a failed token still
        // completes and a late waiter must see the error.
        if (_firstFailure) {
            _trailCompletionSource->TrySetException(_firstFailure);
        } else if (_isComplete) {
            _trailCompletionSource->TrySetResult();
        }
    }
    return _trailCompletionSource->Task();
}

Task<> TrailHandle::SendTrailAsync() {
    if (_internalTask) {
        return *_internalTask;
    }
    // With nothing to fly, the completion callbacks run inside this call, before it returns.
    if (_itemLeft <= 0) {
        Complete();
        _internalTask = Platform::Tasks::CompletedTask();
        return *_internalTask;
    }
    // Below 0, or not a number: every token leaves now.
    if (!(_config.SpawnRelativeDuration() >= 0.f)) {
        while (_itemLeftToSpawn > 0) {
            SendItemToTarget();
            --_itemLeftToSpawn;
        }
        _internalTask = Platform::Tasks::CompletedTask();
        return *_internalTask;
    }
    _internalTask = SendTrailWithDelayAsync(shared_from_this(), _spawnDelay, _cancellationToken);
    return *_internalTask;
}

Task<> TrailHandle::SendTrailWithDelayAsync(std::shared_ptr<TrailHandle> self, float delay, CancellationToken token) {
    // The outcome is captured instead of thrown, so the tokens that never left are counted off
    // before the error goes on to the caller. Without that, _itemLeft would never reach zero after
    // a cancelled launch.
    const auto launched =
        co_await Platform::Tasks::Outcome(Platform::Tasks::Try(&TrailHandle::LaunchAllAsync, self, delay, token));
    if (!launched.IsSucceeded()) {
        self->DropUnlaunched();
    }
    launched.ThrowIfFailed();
}

Task<> TrailHandle::LaunchAllAsync(std::shared_ptr<TrailHandle> self, float delay, CancellationToken token) {
    while (true) {
        token.ThrowIfCancellationRequested();
        self->SendItemToTarget();
        // Returning here means there is no pause after the last launch.
        if (--self->_itemLeftToSpawn <= 0) {
            co_return;
        }
        // Game time, checked at every frame; a speed-up during the pause shortens it.
        const float start = Platform::Engine::Time::GameTime();
        // The body runs before the test, so even a delay of 0 puts one frame between launches. The
        // factor is read again each frame: a 0.3 s pause ends after 0.15 s once the factor is 2.
        do {
            co_await Platform::Tasks::NextFrame(token);
        } while (Platform::Engine::Time::GameTime() - start <
                 (self->_isTimeScaleChanged ? delay / self->_timeScale : delay));
    }
}

void TrailHandle::SendItemToTarget() {
    // Everything it meets is caught inside and counted off there.
    SendItemToTargetAsync(shared_from_this()).Forget(_log);
}

// Carries one token from the pool to its count-off. Errors are kept in a variable because a
// handler cannot await, and so that success and failure share the same release and counting steps
// at the end.
Task<> TrailHandle::SendItemToTargetAsync(std::shared_ptr<TrailHandle> self) {
    Ref<TrailItemView> item;
    std::exception_ptr failure;
    try {
        item = &self->GetItem();
        if (self->_args.Template) {
            item->SetTemplate(self->_args.Template);
        } else if (self->_args.Sprite) {
            item->SetSprite(self->_args.Sprite);
        }
        if (self->_isTimeScaleChanged) {
            item->SetTimeScale(self->_timeScale);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        const auto landed =
            co_await Platform::Tasks::Outcome(Platform::Tasks::Try(&TrailHandle::TravelAndLandAsync, self, item));
        failure = landed.Error();
    }
    if (failure) {
        // Must come before CountOff: the last token's count-off completes the trail, and waiters
        // would then get a plain result instead of this error.
        self->OnItemFailed(failure);
    }
    // If no view was obtained, the reference is empty and this only sweeps the list; the token is
    // still counted off. Releasing first means the completion callbacks find the last view already
    // returned.
    self->ReleaseItem(item);
    self->CountOff(1);
}

Task<> TrailHandle::TravelAndLandAsync(std::shared_ptr<TrailHandle> self, Ref<TrailItemView> item) {
    const auto token = self->_cancellationToken;
    co_await SendItemToTargetInternal(self, item, token);
    // A view destroyed in flight is treated as a cancellation, which OnItemFailed does not log.
    if (!item) {
        throw Platform::Core::OperationCanceledException();
    }
    auto landing = item->LandAsync(self->_args.LandingAnimationTemplate, self->_args.LandingAnimationDuration, token);
    if (!self->_args.DoOnItemLandedAsync) {
        co_await landing;
        co_return;
    }
    // The callback starts at touchdown, beside the landing animation.
    std::vector<Task<>> both;
    both.push_back(Platform::Tasks::Try(self->_args.DoOnItemLandedAsync, token));
    both.push_back(std::move(landing));
    // The view is released only after this wait, so a slow callback also delays the trail's
    // completion.
    co_await Platform::Tasks::WhenAll(both, Platform::Tasks::WhenAllMode::WaitForAll);
}

Task<> TrailHandle::SendItemToTargetInternal(std::shared_ptr<TrailHandle> self, Ref<TrailItemView> item,
                                             CancellationToken token) {
    const auto& args = self->_args;
    const auto& config = self->_config;
    auto& transform = item->GetTransform();
    if (auto* parent = args.UnderTransform.Get()) {
        transform.SetParent(parent, true);
    }
    // Depth comes from the token's parent, so the z of From and To is ignored. It is read after
    // SetParent so that the requested parent counts.
    const float z = transform.Parent() ? transform.Parent()->Position().z : 0.f;
    transform.SetPosition({args.From.x, args.From.y, z});
    const Vector3 target{args.To.x, args.To.y, z};
    if (config.ExplosionRadius() <= 0.f || self->_explosionDuration <= 0.f) {
        // Each direct flight draws its own bend: a curving of 0.3 gives something between -0.3 and
        // 0.3, so tokens spread to both sides.
        const float curving = Platform::Engine::Random::Range(-config.Curving(), config.Curving());
        co_await item->FlyToAsync(target, self->_flightDuration, curving, token);
        co_return;
    }
    // From (10, 5) with radius 2, a random point of (0.5, -0.5) scatters the token to (11, 4).
    // That leg is straight; the second one uses the full configured curving.
    const auto scatter = Platform::Engine::Random::InsideUnitCircle();
    const Vector3 scattered{args.From.x + scatter.x * config.ExplosionRadius(),
                            args.From.y + scatter.y * config.ExplosionRadius(), z};
    co_await item->FlyToAsync(scattered, self->_explosionDuration, 0.f, token);
    if (!item) {
        throw Platform::Core::OperationCanceledException();
    }
    co_await item->FlyToAsync(target, self->_flightDuration, config.Curving(), token);
}

TrailItemView& TrailHandle::GetItem() {
    if (!_trailItemPool) {
        throw Platform::Core::InvalidOperationException("The trail has no token pool");
    }
    auto& item = _trailItemPool->Spawn();
    // Recorded so that SetTimeScale can reach the token while it is out.
    _spawnedItems.emplace_back(item);
    return item;
}

void TrailHandle::ReleaseItem(const Ref<TrailItemView>& item) {
    auto* view = item.Get();
    // Also removes entries whose view was destroyed; those are not handed back to the pool.
    std::erase_if(_spawnedItems, [view](const Ref<TrailItemView>& spawned) { return !spawned || spawned == view; });
    if (view && _trailItemPool) {
        _trailItemPool->Despawn(*view);
    }
}

void TrailHandle::OnItemFailed(const std::exception_ptr& error) {
    if (!_firstFailure) {
        _firstFailure = error;
    }
    if (!Platform::Core::IsCancellation(error)) {
        _log.Exception(error);
    }
    if (_trailCompletionSource) {
        _trailCompletionSource->TrySetException(error);
    }
}

void TrailHandle::DropUnlaunched() {
    const auto unlaunched = std::max(_itemLeftToSpawn, 0);
    // Cleared before counting off, because CountOff may run callbacks that read it.
    _itemLeftToSpawn = 0;
    if (unlaunched > 0) {
        CountOff(unlaunched);
    }
}

// With 4 tokens and a cancellation after 2 launches, DropUnlaunched takes off 2 here and the
// launched ones take off 1 each as they end.
void TrailHandle::CountOff(std::int32_t count) {
    _itemLeft -= count;
    if (_itemLeft <= 0) {
        Complete();
    }
}

void TrailHandle::Complete() {
    if (_isComplete) {
        return;
    }
    // Set before any callback runs, so a nested call returns at once and a wait requested from a
    // callback is already finished.
    _isComplete = true;
    if (_args.DoOnAllItemsLanded) {
        // The caller's step failing must not keep the trail from finishing.
        try {
            _args.DoOnAllItemsLanded();
        } catch (...) {
            _log.Exception(std::current_exception());
        }
    }
    if (_trailCompletionSource) {
        _trailCompletionSource->TrySetResult();
    }
    // Moved out of the member first, so the function being run stays alive whatever the hook does
    // to AllItemsLanded.
    if (auto hook = std::exchange(AllItemsLanded, nullptr)) {
        hook();
    }
}

} // namespace Quillmoor::Fablegrove::Trails
