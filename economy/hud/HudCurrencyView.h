#pragma once

#include "framework/balance/CurrencyType.h"
#include "economy/balance/ICurrencyState.h"
#include "economy/hud/AHudView.h"
#include "framework/common/ui/ElevateView.h"
#include "framework/customtime/API/IGameClock.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/render/Image.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "platform/tween/Tween.h"

#include <memory>
#include <optional>

namespace Quillmoor::Fablegrove::Hud {

namespace Detail {
// What a counter learns while it runs; a copy starts without it.
struct HudCurrencyRuntime {
    std::shared_ptr<const Balance::ICurrencyState> currencyState;
    Platform::Engine::Ref<Platform::Engine::Camera> camera;
    std::shared_ptr<CustomTime::API::IGameClock> clock;
    Platform::Engine::Ref<Platform::Engine::Transform> iconTransform;
    Platform::Engine::Ref<Common::ElevateView> elevateView;
    std::optional<Platform::Tasks::CancellationTokenSource> targetCancellation;
    bool isTweenKilled = false;
    bool isStarted = false;
    Platform::Core::Subscription timerSubscription;
    Platform::Core::Subscription stateUpdated;
    Platform::Core::Subscription targetActivated;
};
} // namespace Detail

// One currency counter of the top HUD: the icon and the amount (with the cap after a slash when asked),
// a countdown to the next regenerated unit while below the cap, a punch of value and icon on an animated
// change, raised above other content while currency flies into it, and its icon's screen point as the
// landing target of the currency while it is enabled.
class HudCurrencyView final : public Platform::Engine::ComponentT<HudCurrencyView, AHudElementView> {
public:
    // A camera above the counter (the common camera injection); none on a screen-space overlay, whose
    // world units are screen pixels.
    void Init(Platform::Di::Optional<Platform::Engine::Camera> camera,
              std::shared_ptr<CustomTime::API::IGameClock> clock);
    using InjectMethods = Platform::Di::Extend<AHudElementView::InjectMethods, &HudCurrencyView::Init>;

    // Set by whoever builds the top HUD template (app/GameSetup.cpp for the game).
    Balance::CurrencyType Type = Balance::CurrencyType::Energy;
    Platform::Engine::Ref<Platform::Render::Image> Icon;
    Platform::Engine::Ref<Platform::Render::SpriteRenderer> IconSpriteRenderer;
    Platform::Engine::Ref<Platform::Render::Text> ValueText;
    Platform::Engine::Ref<Platform::Render::Text> TimerText;
    bool ShowMaxCap = false;
    Platform::Engine::Vector3 PunchScale{0.3f, 0.3f, 0.f};
    // Seconds of a punch.
    float AnimationDuration = 0.3f;

    void SubscribeToModel();
    void UpdateFromModel();
    void ShowTimer();
    void OnOneSecondTicked();
    Platform::Tasks::Task<> CurrencyTargetActivatedAsync(Balance::CurrencyType type, bool active,
                                                         Platform::Tasks::CancellationToken cancellationToken);
    void SetElevated(bool elevated);
    void OnCurrencyStateUpdated(Balance::CurrencyType type, bool animated);
    Platform::Tween::TweenPtr Punch(Platform::Engine::Transform& transform);

    // The icon's screen point.
    Platform::Engine::Vector3 IconScreenPosition() const;
    bool IsTimerShown() const noexcept { return _runtime.timerSubscription.IsActive(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void Unsubscribe();

    Platform::Engine::PerInstance<Detail::HudCurrencyRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Hud
