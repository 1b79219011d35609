#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "presentation/trails/TrailItemView.h"

#include <optional>

namespace Quillmoor::Fablegrove::Trails {

// Flies one token to a target in a test scene whose controls call the operations below.
class TrailItemViewDebugger final : public Platform::Engine::ComponentT<TrailItemViewDebugger> {
public:
    static constexpr const char* ReachedTargetMessage = "TrailItem reached target";

    // Set by whoever builds the test scene.
    Platform::Engine::Ref<TrailItemView> TrailItem;
    Platform::Engine::Ref<Platform::Engine::Transform> Target;
    float Duration = 3.f;
    float Curving = 0.2f;
    float TimeScale = 3.f;

    // Cancels a running flight and starts a new one; the engine's log says when it arrives.
    void FlyTo();
    // The running flight takes the factor at once.
    void SpeedUp();
    void Cancel();

protected:
    void OnDestroy() override { Cancel(); }

private:
    static Platform::Tasks::Task<> FlyToAsync(Platform::Engine::Ref<TrailItemViewDebugger> self,
                                              Platform::Engine::Ref<TrailItemView> item,
                                              Platform::Engine::Vector3 target, float duration, float curving,
                                              Platform::Tasks::CancellationTokenSource source);

    Platform::Engine::PerInstance<std::optional<Platform::Tasks::CancellationTokenSource>> _cts;
};

} // namespace Quillmoor::Fablegrove::Trails
