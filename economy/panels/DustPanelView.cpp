/*
 * Draws the dust bar, its counter and the star count, and plays gains as an animated sequence.
 * Currency changes enter through OnCurrencyStateUpdated, which either draws the present values at
 * once or queues the currency type; one running sequence drains the queue and reads the balance
 * when it reaches an entry. The shared state sits in _runtime: the queue, the dust amount last
 * drawn, and a completion source whose presence means that a sequence is running. While enabled,
 * the panel also serves as the HUD's dust target and as a named screen location.
 */
#include "economy/panels/DustPanelView.h"

#include "framework/common/animation/AnimatorExtensions.h"
#include "framework/common/extensions/TextExtensions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/Waits.h"
#include "platform/tasks/WhenAll.h"

#include <algorithm>
#include <string>

namespace Quillmoor::Fablegrove::Panels {

using Balance::CurrencyType;
using Platform::Engine::Ref;
using Platform::Engine::Vector3;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::CancellationTokenSource;
using Platform::Tasks::Task;

// Has to run before the panel is enabled, since OnEnable and OnDisable use the services without a
// null check; only the camera may be absent.
void DustPanelView::Init(std::shared_ptr<ScreenLocation::IScreenLocationService> screenLocationService,
                         std::shared_ptr<Tutorial::ITutorialService> tutorialService,
                         Platform::Di::Optional<Platform::Engine::Camera> camera) {
    _screenLocationService = std::move(screenLocationService);
    _tutorialService = std::move(tutorialService);
    _camera = camera.value.get();
}

void DustPanelView::Start() {
    StarPanelView::Start();
    ShowDust(Value(CurrencyType::Dust));
}

void DustPanelView::OnEnable() {
    CancellationTokenSource source;
    // Kept so that OnDisable can cancel the token given with the registration below. The position
    // callback holds a Ref, so it yields a zero vector once the panel is gone.
    _runtime.cancelOnDisable = source;
    HudModel()->RegisterTarget(
        CurrencyType::Dust,
        [self = Ref<DustPanelView>(this)] { return self ? self->OriginScreenPosition() : Vector3(); }, source.Token());
    _screenLocationService->SetLocation(ScreenLocationName, OriginDust.Get());
}

void DustPanelView::OnDisable() {
    _screenLocationService->SetLocation(ScreenLocationName, nullptr);
    if (_runtime.cancelOnDisable) {
        auto source = *_runtime.cancelOnDisable;
        // Emptied before the cancel, so that code run by the cancellation already finds the panel
        // without a source.
        _runtime.cancelOnDisable.reset();
        Platform::Tasks::CancelAndDispose(source);
    }
    if (_tutorialService->IsStepVisible(Tutorial::TutorialType::StarPanel)) {
        _tutorialService->CompleteStep(Tutorial::TutorialType::StarPanel);
    }
}

Vector3 DustPanelView::OriginScreenPosition() const {
    const auto* origin = OriginDust.Get();
    // Without an origin object the panel's own position stands in, and without a camera the world
    // position is returned unprojected.
    const Vector3 world = origin ? origin->Position() : GetTransform().Position();
    const auto* camera = _camera.Get();
    return camera ? camera->WorldToScreenPoint(world) : world;
}

// Covers the sequence running at the moment of the call. Between sequences the task is already
// complete, and a later sequence has a new source, so a caller has to ask again.
Task<> DustPanelView::WaitForAnimationAsync() const {
    return _runtime.waitForAnimation ? _runtime.waitForAnimation->Task() : Platform::Tasks::CompletedTask();
}

// With amount 30 and rate 120 the bar stands at 0.25 and the counter reads 30/120; without a
// currency state the counter is blank. The amount is remembered even when the widgets are missing,
// because the next roll starts from it.
void DustPanelView::ShowDust(std::int64_t amount) {
    const auto state = State(CurrencyType::Dust);
    const std::int64_t rate = state ? state->Rate() : 0;
    if (auto* slider = ProgressDust.Get()) {
        // Without a rate no amount makes a star: the bar stays empty.
        slider->SetValue(rate > 0 ? static_cast<float>(static_cast<double>(amount) / static_cast<double>(rate)) : 0.f);
    }
    if (auto* text = TextDust.Get()) {
        std::string counter;
        if (state) {
            counter = std::to_string(amount);
            counter += '/';
            counter += std::to_string(rate);
        }
        Common::TextExtensions::SetTextSafe(text, std::move(counter));
    }
    _runtime.dustValue = amount;
}

void DustPanelView::UpdateState(CurrencyType currencyType, bool animated) {
    if (currencyType == CurrencyType::Dust) {
        ShowDust(Value(CurrencyType::Dust));
    } else if (currencyType == CurrencyType::Star) {
        if (animated && SfxStarAwarded && AudioService()) {
            AudioService()->PlayOneShot(SfxStarAwarded);
        }
        ShowStarCount();
        CheckTutorial();
    }
}

void DustPanelView::CheckTutorial() {
    if (OrchestrationModel()->ActiveState() == Orchestration::State::Merge && StarValue() != 0) {
        _tutorialService->TryShowStep(Tutorial::TutorialType::StarPanel);
    }
}

void DustPanelView::OnCurrencyStateUpdated(CurrencyType currencyType, bool animated) {
    if (currencyType != CurrencyType::Dust && currencyType != CurrencyType::Star) {
        return;
    }
    // Stars going down are shown at once; only gains are played.
    const bool played = animated && (currencyType != CurrencyType::Star || Value(CurrencyType::Star) >= StarValue());
    if (!played) {
        UpdateState(currencyType, animated);
        return;
    }
    auto& queue = _runtime.animations;
    // A type waits in the queue at most once, so several dust gains in a row become one roll to
    // the latest balance. An entry leaves the queue before it plays, so a gain during its own roll
    // is queued again.
    if (std::find(queue.begin(), queue.end(), currencyType) == queue.end()) {
        queue.push_back(currencyType);
    }
    // A running sequence takes the entry when it comes to it, with the values of that moment.
    if (_runtime.waitForAnimation) {
        return;
    }
    Scope().Start(&DustPanelView::PlayAnimationsAsync, this, animated).Forget(GetLog());
}

Task<> DustPanelView::PlayAnimationsAsync(bool animated) {
    // Set before the first await, so that changes arriving during the sequence only join the queue
    // and do not start a second one.
    _runtime.waitForAnimation.emplace();
    auto source = CancellationTokenSource::CreateLinkedTokenSource(CancelOnDestroy());
    // The panel destroyed mid-way: whoever waits for the animation is told it was cancelled.
    auto destroyed = source.Token().Register([this] {
        if (_runtime.waitForAnimation) {
            auto wait = *_runtime.waitForAnimation;
            _runtime.waitForAnimation.reset();
            wait.TrySetCanceled();
        }
    });
    auto sequence = Scope().Start(&DustPanelView::PlaySequenceAsync, this, animated, source.Token());
    // The outcome is inspected rather than thrown, so the cleanup below also runs after a failure.
    const auto played = co_await Platform::Tasks::Outcome(sequence);
    if (played.IsFaulted()) {
        GetLog().Exception(played.Error());
    }
    // Must precede the cancel below, which would otherwise run this callback and could cancel the
    // wait of a sequence started in the meantime.
    destroyed.Dispose();
    EndSequence();
    // Ends the sequence's token too, so a sequence cut short by a failure leaves no looping sound behind.
    Platform::Tasks::CancelAndDispose(source);
}

void DustPanelView::EndSequence() {
    if (_runtime.waitForAnimation) {
        // The field is cleared before the result is set, so a waiter that resumes at once sees no
        // running sequence. If the destroy callback came first, the field is empty and nothing
        // happens here.
        auto wait = *_runtime.waitForAnimation;
        _runtime.waitForAnimation.reset();
        wait.TrySetResult();
    }
}

Task<> DustPanelView::PlaySequenceAsync(bool animated, CancellationToken token) {
    auto& queue = _runtime.animations;
    // A change that arrives during the closing animation gets a sequence of its own rather than waiting
    // for the next change.
    while (!queue.empty() && !token.IsCancellationRequested()) {
        co_await PlayTriggerAsync(AnimatorDustIcon.Get(), DustToStarTrigger, token);
        if (SfxDustAwarded && AudioService()) {
            AudioService()->PlaySound(SfxDustAwarded, true, 0.f, token);
        }
        while (!queue.empty() && !token.IsCancellationRequested()) {
            const auto currencyType = queue.front();
            queue.pop_front();
            const auto state = State(CurrencyType::Dust);
            const std::int64_t rate = state ? state->Rate() : 0;
            // A bar left full starts again from empty.
            const std::int64_t from = _runtime.dustValue == rate ? 0 : _runtime.dustValue;
            // A star fills the bar to the rate. With rate 100, the bar at 80 and a balance of 20
            // after the award, the star rolls 80 to 100, then the extra dust round rolls 0 to 20.
            const std::int64_t to = currencyType == CurrencyType::Star ? rate : Value(CurrencyType::Dust);
            auto progress = Scope().Start(&DustPanelView::PlayDustProgressAsync, this, from, to, token);
            co_await progress;
            // Settles the display on the real value, which matters when the balance is below the
            // start and the roll draws nothing.
            UpdateState(currencyType, animated);
            // A star played after the dust (or a roll over a change shown at once) leaves the bar off the
            // HUD's dust: one more round shows what is left.
            if (queue.empty() && _runtime.dustValue != Value(CurrencyType::Dust)) {
                // Cannot repeat endlessly: a dust round ends by drawing the balance itself, after
                // which the two values match.
                queue.push_back(CurrencyType::Dust);
            }
        }
        if (SfxDustAwarded && AudioService()) {
            AudioService()->StopSound(SfxDustAwarded);
        }
        co_await PlayTriggerAsync(AnimatorDustIcon.Get(), StarToDustTrigger, token);
    }
}

Task<> DustPanelView::PlayDustProgressAsync(std::int64_t from, std::int64_t to, CancellationToken token) {
    auto rollUp = Scope().Start(&DustPanelView::RollUpAsync, this, from, to, RollUpTime, token);
    auto bar = PlayTriggerAsync(AnimatorProgress.Get(), CollectTrigger, token);
    auto counter = PlayTriggerAsync(AnimatorDustText.Get(), CollectTrigger, token);
    // The step lasts as long as the slowest of the three.
    co_await Platform::Tasks::WhenAll(rollUp, bar, counter);
}

// Moves linearly and only upwards: 20 to 100 over 2 seconds gives 40 per second, so a frame of
// 0.05 seconds adds 2. The running value stays fractional, as gains below one per frame would
// otherwise be lost, and it is capped at the target.
Task<> DustPanelView::RollUpAsync(std::int64_t from, std::int64_t to, float time, CancellationToken token) {
    double current = static_cast<double>(from);
    const float step = static_cast<float>(to - from) / time;
    while (current < static_cast<double>(to) && !token.IsCancellationRequested()) {
        current += static_cast<double>(step * Platform::Engine::Time::DeltaTime());
        current = std::min(current, static_cast<double>(to));
        ShowDust(static_cast<std::int64_t>(current));
        co_await Platform::Tasks::EndOfFrame(token);
    }
}

Task<> DustPanelView::PlayTriggerAsync(Platform::Anim::Animator* animator, const char* trigger,
                                       CancellationToken token) {
    // A missing animator counts as finished, so the rest of the sequence still plays.
    if (!animator) {
        return Platform::Tasks::CompletedTask();
    }
    return Common::AnimatorExtensions::WaitForAnimation(*animator, trigger, std::move(token));
}

} // namespace Quillmoor::Fablegrove::Panels
