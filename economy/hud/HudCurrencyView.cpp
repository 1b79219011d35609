/*
 * Follows one currency's state in the model while the component is enabled. SubscribeToModel
 * connects the events, registers the icon as landing target and draws the current amount;
 * Unsubscribe undoes the connections, on disable and before each new subscribing. A state event
 * for this currency goes through UpdateFromModel, which writes the text and starts or ends the
 * countdown, and an animated one also raises and punches the counter. The countdown is owned by
 * timerSubscription, whose disposal also hides its label.
 */
#include "economy/hud/HudCurrencyView.h"

#include "framework/common/bases/Disposable.h"
#include "framework/common/extensions/DateTimeTools.h"
#include "framework/common/extensions/ImageExtensions.h"
#include "framework/common/extensions/NumericFormatExtensions.h"
#include "framework/common/extensions/SpriteRendererExtensions.h"
#include "framework/common/extensions/TextExtensions.h"
#include "framework/common/extensions/TransformExtensions.h"
#include "framework/customtime/TimedExecution.h"
#include "platform/core/TimeSpan.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <memory>
#include <string>

namespace Quillmoor::Fablegrove::Hud {

using Balance::CurrencyType;
using Platform::Engine::Ref;
using Platform::Engine::Vector3;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::CancellationTokenSource;
using Platform::Tasks::Task;

void HudCurrencyView::Init(Platform::Di::Optional<Platform::Engine::Camera> camera,
                           std::shared_ptr<CustomTime::API::IGameClock> clock) {
    _runtime.camera = camera.value.get();
    _runtime.clock = std::move(clock);
}

void HudCurrencyView::Awake() {
    _runtime.elevateView = GetComponent<Common::ElevateView>();
    // An Image wins over a sprite renderer. With neither, iconTransform stays empty: the landing
    // point falls back to the counter's own transform and no icon is punched.
    if (auto* image = Icon.Get()) {
        _runtime.iconTransform = &image->GetTransform();
    } else if (auto* renderer = IconSpriteRenderer.Get()) {
        _runtime.iconTransform = &renderer->GetTransform();
    }
}

void HudCurrencyView::Start() {
    const auto icon = HudModel() ? HudModel()->GetCurrencyIcon(Type) : nullptr;
    Common::ImageExtensions::SetSpriteSafe(Icon.Get(), icon, false);
    Common::SpriteRendererExtensions::SetSpriteSafe(IconSpriteRenderer.Get(), icon);
    // The label is hidden before SubscribeToModel, since that call may already start the countdown
    // and show it.
    if (auto* timer = TimerText.Get()) {
        timer->GetGameObject().SetActive(false);
    }
    SubscribeToModel();
    _runtime.isStarted = true;
}

void HudCurrencyView::OnEnable() {
    // The first enable comes before the first frame, which subscribes by itself.
    if (_runtime.isStarted) {
        SubscribeToModel();
    }
}

void HudCurrencyView::OnDisable() {
    Unsubscribe();
}

void HudCurrencyView::Unsubscribe() {
    if (_runtime.targetCancellation) {
        // The member is cleared before the cancel, so code run by the cancellation no longer finds
        // the source. Cancelling makes the model drop this counter's landing target.
        auto source = *_runtime.targetCancellation;
        _runtime.targetCancellation.reset();
        Platform::Tasks::CancelAndDispose(source);
    }
    _runtime.timerSubscription.Dispose();
    _runtime.stateUpdated.Dispose();
    _runtime.targetActivated.Dispose();
}

void HudCurrencyView::SubscribeToModel() {
    const auto& model = HudModel();
    if (!model) {
        return;
    }
    Unsubscribe();
    _runtime.stateUpdated = model->CurrencyStateUpdated.Subscribe(
        [this](CurrencyType type, bool animated) { OnCurrencyStateUpdated(type, animated); });
    _runtime.targetActivated =
        model->CurrencyTargetActivatedAsync.Subscribe([this](CurrencyType type, bool active, CancellationToken token) {
            return CurrencyTargetActivatedAsync(type, active, std::move(token));
        });
    CancellationTokenSource source;
    _runtime.targetCancellation = source;
    // The function holds a Ref rather than a bare pointer, so a call after the counter is gone
    // gives a zero vector.
    model->RegisterTarget(
        Type, [self = Ref<HudCurrencyView>(this)] { return self ? self->IconScreenPosition() : Vector3(); },
        source.Token());
    // Catches up with changes that came while the counter was disabled.
    UpdateFromModel();
}

Vector3 HudCurrencyView::IconScreenPosition() const {
    const auto* icon = _runtime.iconTransform.Get();
    return Common::TransformExtensions::ScreenPosition(icon ? *icon : GetTransform(), _runtime.camera.Get());
}

void HudCurrencyView::UpdateFromModel() {
    // Looked up until found, then kept: HudModel copies later updates into the same state object,
    // so the kept pointer shows current values.
    if (!_runtime.currencyState && HudModel()) {
        _runtime.currencyState = HudModel()->GetCurrencyState(Type);
    }
    const auto& state = _runtime.currencyState;
    if (!state) {
        Common::TextExtensions::SetTextSafe(ValueText.Get(), std::string());
        return;
    }
    const auto* config = state->GetConfig();
    // Without a config the cap is -1, so no slash is added and a balance of 0 or more starts no
    // countdown. With a cap of 50, a value of 30 starts it and 50 or 70 ends it.
    const std::int64_t cap = config ? config->MaxChargeCap() : -1;
    std::string text = Common::NumericFormatExtensions::InGameCurrencyFormat(state->Value());
    if (cap >= 0 && ShowMaxCap) {
        text += "/";
        text += std::to_string(cap);
    }
    if (state->Value() < cap) {
        ShowTimer();
    } else {
        _runtime.timerSubscription.Dispose();
    }
    Common::TextExtensions::SetTextSafe(ValueText.Get(), std::move(text));
}

void HudCurrencyView::ShowTimer() {
    auto* timer = TimerText.Get();
    // Called on each update below the cap, so a running countdown is left as it is.
    if (!timer || _runtime.timerSubscription.IsActive()) {
        return;
    }
    timer->GetGameObject().SetActive(true);
    auto ticked = std::make_shared<Platform::Core::Subscription>(
        CustomTime::TimedExecution::OneSecondTicked().Subscribe([this] { OnOneSecondTicked(); }));
    _runtime.timerSubscription = Common::Disposable::Create([timer = Ref<Platform::Render::Text>(timer), ticked] {
        if (timer) {
            timer->GetGameObject().SetActive(false);
        }
        ticked->Dispose();
    });
    // Fills the label at once instead of leaving old text until the next tick.
    OnOneSecondTicked();
}

void HudCurrencyView::OnOneSecondTicked() {
    const auto& state = _runtime.currencyState;
    const auto* config = state ? state->GetConfig() : nullptr;
    if (!config || !_runtime.clock) {
        return;
    }
    // Both times are in milliseconds: a charge time of 120000 with 45000 elapsed leaves 75000,
    // 130000 elapsed gives 0, and -5000 elapsed gives 120000, not 125000. The upper bound is kept
    // at 0 or more because std::clamp needs it not below the lower one.
    const double chargeTime = static_cast<double>(config->ChargeTime());
    const double elapsed = (_runtime.clock->OneSecondTickNow() - state->LastChargeTime()).TotalMilliseconds();
    // Never more than one unit's time: before the clock's first tick the elapsed time reads as negative.
    const double remaining = std::clamp(chargeTime - elapsed, 0.0, std::max(chargeTime, 0.0));
    Common::TextExtensions::SetTextSafe(
        TimerText.Get(),
        Common::DateTimeTools::GetTimerText(Platform::Core::TimeSpan::FromMilliseconds(remaining), true));
}

Task<> HudCurrencyView::CurrencyTargetActivatedAsync(CurrencyType type, bool active, CancellationToken) {
    if (type == Type) {
        SetElevated(active);
    }
    return Platform::Tasks::CompletedTask();
}

void HudCurrencyView::SetElevated(bool elevated) {
    auto* elevate = _runtime.elevateView.Get();
    if (!elevate) {
        return;
    }
    if (elevated) {
        elevate->Elevate();
    } else {
        elevate->Ground();
    }
}

void HudCurrencyView::OnCurrencyStateUpdated(CurrencyType type, bool animated) {
    if (type != Type) {
        return;
    }
    UpdateFromModel();
    if (!animated) {
        return;
    }
    SetElevated(true);
    if (auto* value = ValueText.Get()) {
        Punch(value->GetTransform())->OnComplete([self = Ref<HudCurrencyView>(this)] {
            // An earlier punch completed by a later one leaves the counter raised for the later one.
            if (self && !self->_runtime.isTweenKilled) {
                self->SetElevated(false);
            }
        });
    }
    if (auto* icon = _runtime.iconTransform.Get()) {
        Punch(*icon);
    }
}

Platform::Tween::TweenPtr HudCurrencyView::Punch(Platform::Engine::Transform& transform) {
    _runtime.isTweenKilled = true;
    // Completing the running tween calls its OnComplete inside Kill, while the flag is set. A
    // second update 0.1 seconds into a 0.3 second punch thus ends the first without lowering the
    // counter, and the second lowers it at its own end.
    Platform::Tween::Tweens::Kill(&transform, true);
    _runtime.isTweenKilled = false;
    // No vibration and no elasticity: out once and straight back.
    return Platform::Tween::Tweens::PunchScale(transform, PunchScale, AnimationDuration, 0, 0.f);
}

} // namespace Quillmoor::Fablegrove::Hud
