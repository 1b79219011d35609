#pragma once

#include "framework/common/bases/AView.h"
#include "games/orangery/IOrangeryModel.h"
#include "games/orangery/IOrangeryService.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tween.h"

#include <memory>

namespace Quillmoor::Fablegrove::Games::Orangery {

namespace Detail {
// What an enemy holds while it runs; a copy starts without it.
struct EnemyRuntime {
    Platform::Tween::TweenPtr tween;
    Platform::Core::Subscription pauseChanged;
    Platform::Core::Subscription destroyAll;
};
} // namespace Detail

// A wasp or a spider: sent ahead of its turn, it arrives at its spawn point over its duration and then
// falls at the level's wasp speed; one carried away by the bubble rises instead, out of the field. It
// stands still while the game is paused, its arrival too, and bursts when the level ends once it has
// arrived.
class AEnemyView : public Fablegrove::Common::AView {
public:
    // Set by whoever builds the template.
    Platform::Engine::Ref<Platform::Engine::GameObject> Bubble;
    // The burst that replaces the enemy at the end of a level.
    Platform::Engine::Ref<Platform::Engine::GameObject> DestroyEnemyAnim;
    // A carried-away enemy that rises above this height has left the field and goes.
    float RiseLimit = 12.f;

    // The arrival has ended and the enemy falls (or rises).
    bool AnimationEnded = false;

    void Init(std::shared_ptr<IOrangeryModel> orangeryModel, std::shared_ptr<IOrangeryService> orangeryService);
    using InjectMethods = Platform::Di::Extend<Fablegrove::Common::AView::InjectMethods, &AEnemyView::Init>;

    // Where the arrival ends and how long it takes; given before the enemy starts.
    void SetArrival(Platform::Engine::Transform& spawner, float duration);
    float AnimationDuration() const noexcept { return _animDuration; }

    void ActivateBubble();
    // Carried away by the bubble: it rises from now on.
    void DestroyBoosterActivated() { _enemyDestroyBoosterActivated = true; }
    bool IsCarriedAway() const noexcept { return _enemyDestroyBoosterActivated; }

protected:
    AEnemyView() = default;
    AEnemyView(const AEnemyView&) = default;

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    // The arrival towards the spawn point's position over `duration` seconds.
    virtual Platform::Tween::TweenPtr BuildTween(Platform::Engine::Vector3 spawnerPosition, float duration) = 0;
    virtual void OnAnimationEnded();

private:
    void OnPauseChanged(bool paused);
    void OnDestroyAllObjects();

    bool _enemyDestroyBoosterActivated = false;
    float _animDuration = 0.f;
    Platform::Engine::Ref<Platform::Engine::Transform> _spawner;
    std::shared_ptr<IOrangeryModel> _orangeryModel;
    std::shared_ptr<IOrangeryService> _orangeryService;
    Platform::Engine::PerInstance<Detail::EnemyRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Games::Orangery
