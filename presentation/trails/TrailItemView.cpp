/*
 * Moves, shows and lands a single token, keeping its current tween, template copy, landing
 * cancellation and speed factor in _runtime. A look is set first, then FlyToAsync starts a tween
 * and LandAsync hides the look and shows a landing copy for a while. The waits are static
 * coroutines holding a Ref to the view, since it can be destroyed while they are suspended, and
 * they clear only the state that still belongs to them. On return to the pool, running work is
 * ended before the look is reset.
 */
#include "presentation/trails/TrailItemView.h"

#include "framework/common/extensions/NumericConversions.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Templates.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/Waits.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Path.h"
#include "platform/tween/TweenAwaits.h"
#include "platform/tween/Tweens.h"

#include <cmath>
#include <utility>
#include <vector>

namespace Quillmoor::Fablegrove::Trails {

using Platform::Engine::GameObject;
using Platform::Engine::Ref;
using Platform::Engine::Vector3;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::CancellationTokenSource;
using Platform::Tasks::Task;
using Platform::Tween::TweenPtr;

namespace {
// Samples per segment of a bent path, for measuring its length.
constexpr int CurveResolution = 10;
} // namespace

// A null sprite still switches the icon objects on, which ResetLook relies on to undo the hiding
// done by a landing.
void TrailItemView::SetSprite(SpritePtr sprite) {
    DestroyTemplateInstance();
    SetIconSprite(sprite);
    SetIconsVisible(true);
}

void TrailItemView::SetTemplate(const ObjectTemplate& itemTemplate) {
    SetIconSprite(nullptr);
    SetIconsVisible(false);
    DestroyTemplateInstance();
    // A null template leaves the token with nothing to show.
    if (itemTemplate) {
        _runtime.templateInstance = &Platform::Engine::Templates::Instantiate(*itemTemplate, &GetTransform());
    }
}

// The stored factor also applies to flights started later, as FlyToAsync copies it to each new
// tween.
void TrailItemView::SetTimeScale(float timeScale) {
    _runtime.timeScale = timeScale;
    if (_runtime.movementTween) {
        _runtime.movementTween->SetTimeScale(timeScale);
    }
}

Vector3 TrailItemView::CurveMiddle(Vector3 from, Vector3 to, float curving) {
    const Vector3 travel{to.x - from.x, to.y - from.y, 0.f};
    const float length = travel.Magnitude();
    const Vector3 halfway{from.x + travel.x / 2.f, from.y + travel.y / 2.f, from.z};
    // Without any distance there is no direction, and the division below would be by zero.
    if (length <= 0.f) {
        return halfway;
    }
    // The travel direction crossed with the forward axis: a quarter turn clockwise.
    const Vector3 side = Vector3::Cross(travel, Vector3::Forward()) / length;
    // From (0, 0) to (10, 0) with curving 0.2, the side vector is (0, -1) and the middle point is
    // (5, -2), to the right of the travel.
    return {halfway.x + side.x * length * curving, halfway.y + side.y * length * curving, from.z};
}

Task<> TrailItemView::FlyToAsync(Vector3 toPosition, float duration, float curving, CancellationToken token) {
    auto& transform = GetTransform();
    const Vector3 start = transform.Position();
    const Vector3 target{toPosition.x, toPosition.y, start.z};
    TweenPtr tween;
    // A flight to the current position also takes the straight form, as it has no direction to
    // bend from.
    if (curving == 0.f || (target.x == start.x && target.y == start.y)) {
        tween = Platform::Tween::Tweens::Move(transform, target, duration);
    } else {
        std::vector<Vector3> points{CurveMiddle(start, target, curving), target};
        tween = Platform::Tween::Tweens::MovePath(
            transform, std::move(points), duration,
            {Platform::Tween::PathType::CatmullRom, Platform::Tween::PathMode::TopDown2D, CurveResolution});
    }
    // Quadratic easing covers a quarter of the way in half of the time.
    tween->SetEase(Platform::Tween::Ease::InQuad)->SetTimeScale(_runtime.timeScale);
    // Recorded before the wait begins, so SetTimeScale can change this flight from the start.
    _runtime.movementTween = tween;
    return AwaitMovementAsync(Ref<TrailItemView>(this), std::move(tween), std::move(token));
}

Task<> TrailItemView::AwaitMovementAsync(Ref<TrailItemView> self, TweenPtr tween, CancellationToken token) {
    const auto moved = co_await Platform::Tasks::Outcome(
        Platform::Tween::AwaitCompletion(tween, token, Platform::Tween::TweenCancelBehaviour::Complete));
    // A newer flight may have replaced the recorded tween by now; only this flight's own entry is
    // cleared. This happens before a failure is passed on, so a cancelled flight does not leave
    // IsMoving true.
    if (auto* view = self.Get(); view && view->_runtime.movementTween == tween) {
        view->_runtime.movementTween = nullptr;
    }
    moved.ThrowIfFailed();
}

void TrailItemView::CompleteMovementTween() {
    // The member is emptied first, so anything triggered by completing the tween finds no recorded
    // movement.
    auto tween = std::exchange(_runtime.movementTween, nullptr);
    if (tween && tween->IsActive() && !tween->IsPlaying()) {
        tween->Kill(true);
    }
}

std::int64_t TrailItemView::LandingMilliseconds(float duration) {
    // Single precision like the duration itself, then the nearest whole millisecond, halves to even.
    const float milliseconds = duration * 1000.f;
    // In the default rounding mode, 0.0625 s is 62.5 and gives 62, while 0.1875 s is 187.5 and
    // gives 188.
    const auto rounded = std::nearbyint(static_cast<double>(milliseconds));
    // Negative durations and NaN fail the comparison and give 0.
    return rounded > 0.0 ? Common::NumericConversions::ClampToInteger<std::int64_t>(rounded) : 0;
}

Task<> TrailItemView::LandAsync(ObjectTemplate landingTemplate, float duration, CancellationToken token) {
    CompleteMovementTween();
    SetIconsVisible(false);
    // The copy is only deactivated here; the next SetSprite or SetTemplate destroys it.
    if (auto* instance = _runtime.templateInstance.Get()) {
        instance->SetActive(false);
    }
    if (!landingTemplate) {
        return Platform::Tasks::CompletedTask();
    }
    // Linked, so the landing ends either with the trail's token or through CancelLanding when the
    // view is returned or destroyed.
    auto source = CancellationTokenSource::CreateLinkedTokenSource(token);
    _runtime.landCancellation = source;
    // The copy is a child of the token, which is why only the icons and the template copy are
    // hidden and not the token's own object.
    Ref<GameObject> instance = &Platform::Engine::Templates::Instantiate(*landingTemplate, &GetTransform());
    return ShowLandingAsync(Ref<TrailItemView>(this), std::move(instance), LandingMilliseconds(duration),
                            std::move(source));
}

Task<> TrailItemView::ShowLandingAsync(Ref<TrailItemView> self, Ref<GameObject> instance, std::int64_t milliseconds,
                                       CancellationTokenSource source) {
    // Capturing the outcome lets the landing copy be destroyed after a cancelled wait as well as
    // after a full one.
    const auto shown = co_await Platform::Tasks::Outcome(
        Platform::Tasks::Delay(milliseconds, Platform::Tasks::DelayType::DeltaTime, source.Token()));
    if (instance) {
        Platform::Engine::Destroy(*instance);
    }
    source.Dispose();
    if (auto* view = self.Get();
        view && view->_runtime.landCancellation && view->_runtime.landCancellation->Token() == source.Token()) {
        view->_runtime.landCancellation.reset();
    }
    shown.ThrowIfFailed();
}

void TrailItemView::CancelLanding() {
    if (_runtime.landCancellation) {
        // Copied first: the landing ends inside Cancel and clears the member.
        auto source = *_runtime.landCancellation;
        source.Cancel();
    }
}

void TrailItemView::ResetLook() {
    _runtime.timeScale = 1.f;
    // Destroys a leftover template copy, clears the sprite and turns the icons back on for the
    // next use.
    SetSprite(nullptr);
    GetTransform().SetLocalPosition(Vector3::Zero());
    GetTransform().SetLocalScale(Vector3::One());
}

void TrailItemView::OnDestroy() {
    // Ends a pending landing wait early instead of letting its delay run on for a destroyed view.
    CancelLanding();
}

// Either icon may be unset, so each is checked separately.
void TrailItemView::SetIconsVisible(bool visible) {
    if (auto* icon = Icon.Get()) {
        icon->GetGameObject().SetActive(visible);
    }
    if (auto* image = IconImage.Get()) {
        image->GetGameObject().SetActive(visible);
    }
}

void TrailItemView::SetIconSprite(const SpritePtr& sprite) {
    if (auto* icon = Icon.Get()) {
        icon->Sprite = sprite;
    }
    if (auto* image = IconImage.Get()) {
        image->Sprite = sprite;
    }
}

void TrailItemView::DestroyTemplateInstance() {
    // The copy may be absent or already destroyed; then only the reference is cleared, so repeated
    // calls do no harm.
    if (auto* instance = _runtime.templateInstance.Get()) {
        Platform::Engine::Destroy(*instance);
    }
    _runtime.templateInstance = nullptr;
}

// Landing and movement end first, so neither keeps working on a token that is back in the pool.
// ResetLook comes after the base return because its local position and scale are relative to the
// parent the token has at that moment.
void TrailItemView::Pool::OnDespawned(TrailItemView& item) {
    item.CancelLanding();
    item.CompleteMovementTween();
    MonoMemoryPool::OnDespawned(item);
    item.ResetLook();
}

} // namespace Quillmoor::Fablegrove::Trails
