#pragma once

#include "platform/di/MemoryPool.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/render/Image.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "platform/tween/Tween.h"
#include "presentation/trails/TrailArgs.h"

#include <cstdint>
#include <optional>

namespace Quillmoor::Fablegrove::Trails {

namespace Detail {
// What a token learns while it flies; a copy starts without it.
struct TrailItemRuntime {
    Platform::Engine::Ref<Platform::Engine::GameObject> templateInstance;
    Platform::Tween::TweenPtr movementTween;
    // Exists while a landing animation is shown.
    std::optional<Platform::Tasks::CancellationTokenSource> landCancellation;
    float timeScale = 1.f;
};
} // namespace Detail

// One flying token of a trail, a component on the token template. It takes its look (a sprite, or a copy
// of a template made under it), flies to a point on a straight or bent path that starts slowly and
// arrives fast, and shows a landing animation for a while where it lands. Tokens come from the trail
// pool and go back to it; the trail never destroys one.
class TrailItemView final : public Platform::Engine::ComponentT<TrailItemView> {
public:
    class Pool;

    // Set by whoever builds the token template (app/GameSetup.cpp for the game). The sprite form shows on
    // either or both: the renderer in the world, the image on a canvas. Each sits on a child object of the
    // token, which is hidden while the token lands.
    Platform::Engine::Ref<Platform::Render::SpriteRenderer> Icon;
    Platform::Engine::Ref<Platform::Render::Image> IconImage;

    // Sprite form: drops a template copy, shows the sprite.
    void SetSprite(SpritePtr sprite);
    // Template form: hides the sprite and makes a copy of the template under the token.
    void SetTemplate(const ObjectTemplate& itemTemplate);
    // A running movement takes the factor at once.
    void SetTimeScale(float timeScale);
    float TimeScale() const noexcept { return _runtime.timeScale; }

    // Flies from where the token is to `toPosition` at the token's own depth, in `duration` seconds times
    // the speed factor. A curving of 0 flies straight; any other bends the path through a middle point set
    // off to the right of the travel direction (to the left when negative) by curving times the length.
    // A cancelled token jumps the token to the target and ends the wait with a cancellation.
    Platform::Tasks::Task<> FlyToAsync(Platform::Engine::Vector3 toPosition, float duration, float curving,
                                       Platform::Tasks::CancellationToken token);
    // Hides the token and shows a copy of `landingTemplate` where it is for `duration` seconds of scaled game
    // time (to the nearest millisecond, halves to even); without a template it ends at once.
    Platform::Tasks::Task<> LandAsync(ObjectTemplate landingTemplate, float duration,
                                      Platform::Tasks::CancellationToken token);
    // Lets go of the running movement; one that has stopped running is completed first.
    void CompleteMovementTween();

    // The middle point of a bent flight from `from` to `to` (which has `from`'s depth).
    static Platform::Engine::Vector3 CurveMiddle(Platform::Engine::Vector3 from, Platform::Engine::Vector3 to,
                                                 float curving);
    // The landing wait of `duration` seconds.
    static std::int64_t LandingMilliseconds(float duration);

    bool IsMoving() const noexcept { return static_cast<bool>(_runtime.movementTween); }
    bool IsLanding() const noexcept { return _runtime.landCancellation.has_value(); }
    Platform::Engine::GameObject* TemplateInstance() const { return _runtime.templateInstance.Get(); }

protected:
    void OnDestroy() override;

private:
    friend class Pool;

    void SetIconsVisible(bool visible);
    void SetIconSprite(const SpritePtr& sprite);
    void DestroyTemplateInstance();
    // What the pool does to a returned token besides its standard return.
    void CancelLanding();
    void ResetLook();

    static Platform::Tasks::Task<> AwaitMovementAsync(Platform::Engine::Ref<TrailItemView> self,
                                                      Platform::Tween::TweenPtr tween,
                                                      Platform::Tasks::CancellationToken token);
    static Platform::Tasks::Task<> ShowLandingAsync(Platform::Engine::Ref<TrailItemView> self,
                                                    Platform::Engine::Ref<Platform::Engine::GameObject> instance,
                                                    std::int64_t milliseconds,
                                                    Platform::Tasks::CancellationTokenSource source);

    Platform::Engine::PerInstance<Detail::TrailItemRuntime> _runtime;
};

// The token pool: a returned token stops its landing, lets go of its movement and is reset to the sprite
// form without a sprite, factor 1, at its root's origin with scale 1.
class TrailItemView::Pool final : public Platform::Di::MonoMemoryPool<TrailItemView> {
protected:
    void OnDespawned(TrailItemView& item) override;
};

} // namespace Quillmoor::Fablegrove::Trails
