/*
 * Turns a request in screen points into a flying trail and tracks it until its last token is done.
 * Both SendTrail overloads end in SendTrailCoreAsync, which converts the points, has
 * CreateTrailHandle make and register a handle, and awaits its sending. The shared state is
 * _activeTrails: CreateTrailHandle adds to it, the handle's AllItemsLanded callback removes from
 * it, and SpeedUp walks it. A trail can therefore stay active after its SendTrail task has
 * finished.
 */
#include "presentation/trails/TrailService.h"

#include "framework/common/ui/CameraFinder.h"
#include "framework/logging/LogManager.h"
#include "platform/core/Exceptions.h"
#include "platform/tasks/Outcome.h"

#include <algorithm>
#include <utility>

namespace Quillmoor::Fablegrove::Trails {

using Platform::Engine::Ref;
using Platform::Engine::Transform;
using Platform::Engine::Vector3;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::CancellationTokenSource;
using Platform::Tasks::Task;

TrailService::TrailService(Config config, std::shared_ptr<TrailHandle::Factory> trailHandleFactory)
    : _log(LogManager::GetLogger(LogChannels::UI)), _config(std::move(config)),
      _trailHandleFactory(std::move(trailHandleFactory)) {}

// Zero or less means the caller asks for no duration of its own: the overload's default of 0 gives
// the configured trail unchanged, while 1.5 goes through WithDuration.
TrailConfig TrailService::DefaultWithDuration(float duration) const {
    return duration > 0.f ? _config.DefaultTrailConfig.WithDuration(duration) : _config.DefaultTrailConfig;
}

Task<> TrailService::SendTrail(TrailLook look, std::int32_t amount, Vector3 fromScreen, Vector3 toScreen,
                               CancellationToken cancellationToken, ItemLandedCallback doOnItemLanded,
                               AllItemsLandedCallback doOnAllItemsLanded, float duration, Transform* underTransform,
                               ObjectTemplate landingAnimationTemplate, float landingAnimationDuration,
                               bool waitForAllItemsLanded) {
    return SendTrail(std::move(look), amount, fromScreen, toScreen, DefaultWithDuration(duration),
                     std::move(cancellationToken), std::move(doOnItemLanded), std::move(doOnAllItemsLanded),
                     underTransform, std::move(landingAnimationTemplate), landingAnimationDuration,
                     waitForAllItemsLanded);
}

Task<> TrailService::SendTrail(TrailLook look, std::int32_t amount, Vector3 fromScreen, Vector3 toScreen,
                               TrailConfig config, CancellationToken cancellationToken,
                               ItemLandedCallback doOnItemLandedAsync, AllItemsLandedCallback doOnAllItemsLanded,
                               Transform* underTransform, ObjectTemplate landingAnimationTemplate,
                               float landingAnimationDuration, bool waitForAllItemsLanded) {
    // The raw parent pointer is wrapped in a Ref here, and the core asks it again with Get where
    // it needs the transform.
    return Scope().Start(&TrailService::SendTrailCoreAsync, this, std::move(look), amount, fromScreen, toScreen, config,
                         std::move(cancellationToken), std::move(doOnItemLandedAsync), std::move(doOnAllItemsLanded),
                         Ref<Transform>(underTransform), std::move(landingAnimationTemplate), landingAnimationDuration,
                         waitForAllItemsLanded);
}

Task<> TrailService::SendTrailCoreAsync(TrailLook look, std::int32_t amount, Vector3 fromScreen, Vector3 toScreen,
                                        TrailConfig config, CancellationToken cancellationToken,
                                        ItemLandedCallback doOnItemLanded, AllItemsLandedCallback doOnAllItemsLanded,
                                        Ref<Transform> underTransform, ObjectTemplate landingAnimationTemplate,
                                        float landingAnimationDuration, bool waitForAllItemsLanded) {
    // Unlinked when this ends: tokens still in the air then fly on whatever the caller does.
    auto cts = CancellationTokenSource::CreateLinkedTokenSource(cancellationToken, CancelWithService());
    // Both live outside the try block because the code after it decides by them: a stored failure
    // ends the call, otherwise the handle is set.
    std::shared_ptr<TrailHandle> handle;
    std::exception_ptr failure;
    try {
        Vector3 from;
        Vector3 to;
        ConvertScreenToWorldPoints(fromScreen, toScreen, underTransform.Get(), from, to);
        // The all-landed callback is copied, not moved like the per-item one, because the failure
        // branch below still has to call it.
        TrailArgs args(look, amount, from, to, std::move(doOnItemLanded), doOnAllItemsLanded, underTransform.Get(),
                       std::move(landingAnimationTemplate), landingAnimationDuration);
        handle = CreateTrailHandle(config, std::move(args), cts.Token());
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // No token has left: the caller still hears once that the trail is over.
        cts.Dispose();
        if (doOnAllItemsLanded) {
            doOnAllItemsLanded();
        }
        std::rethrow_exception(failure);
    }
    // Outcome keeps a failure as a value instead of throwing it, so the linked source is disposed
    // before ThrowIfFailed passes the failure on.
    auto sent = co_await Platform::Tasks::Outcome(handle->SendTrailAsync());
    // A sending that did not succeed skips the wait. Without waitForAllItemsLanded the task ends
    // as soon as the sending does, even with tokens still in the air.
    if (sent.IsSucceeded() && waitForAllItemsLanded) {
        sent = co_await Platform::Tasks::Outcome(handle->WaitForAllItemsLanded());
    }
    cts.Dispose();
    sent.ThrowIfFailed();
}

std::shared_ptr<TrailHandle> TrailService::CreateTrailHandle(const TrailConfig& config, TrailArgs args,
                                                             CancellationToken token) {
    if (!_trailHandleFactory) {
        throw Platform::Core::InvalidOperationException("The trail service has no trail handle factory");
    }
    auto handle = _trailHandleFactory->Create(config, std::move(args), std::move(token));
    // Registered before the sending starts, so SpeedUp can reach the trail from its first token
    // on.
    _activeTrails.push_back(handle);
    // The handle may outlive this service, so the callback asks the watch before it touches any
    // member.
    auto alive = Scope().Watch();
    // The callback is stored in the handle itself: a shared pointer captured there would keep the
    // handle alive through its own member.
    std::weak_ptr<TrailHandle> weak = handle;
    handle->AllItemsLanded = [this, alive, weak] {
        if (!alive.IsOpen()) {
            return;
        }
        // Holds the handle while its entry is erased, since that entry may be the last other owner
        // and the handle's callback is still running.
        const auto done = weak.lock();
        std::erase(_activeTrails, done);
    };
    return handle;
}

void TrailService::SpeedUp() {
    // A copy: a trail may complete while it is sped up.
    const auto trails = _activeTrails;
    // Only trails active at the time of the call get the factor; one sent later is not touched by
    // it.
    for (const auto& trail : trails) {
        trail->SetTimeScale(_config.SpeedUpTimeScale);
    }
}

void TrailService::ConvertScreenToWorldPoints(Vector3 fromScreen, Vector3 toScreen, Transform* underTransform,
                                              Vector3& from, Vector3& to) const {
    // One camera converts both points, so the start and the end lie in the same world space.
    Platform::Engine::Camera* camera = nullptr;
    if (underTransform) {
        camera = Common::CameraFinder::GetCameraForTransform(*underTransform);
    }
    if (!camera) {
        camera = _config.Camera.Get();
    }
    // With no camera at all, the screen point (640, 360, 0) becomes the world point (640, 360, 0).
    if (!camera) {
        from = fromScreen;
        to = toScreen;
        return;
    }
    from = camera->ScreenToWorldPoint(fromScreen);
    to = camera->ScreenToWorldPoint(toScreen);
}

} // namespace Quillmoor::Fablegrove::Trails
