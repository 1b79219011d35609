/*
 * Keeps a bar and a text counter in step with the builder model's current location and animates
 * one step when a block is completed. A data change redraws both at once through UpdateState. A
 * completed block starts OnBlockCompletedAsync, which runs the star flight, then the counter, then
 * the bar. The runtime record holds the count last shown, from which the next step is worked out,
 * and the number of sequences still running; when that number falls back to zero the panel is
 * redrawn from the model.
 */
#include "builder/builder/LocationPanelView.h"

#include "builder/builder/ILocation.h"
#include "builder/builder/ScreenLocations.h"
#include "framework/common/animation/AnimatorExtensions.h"
#include "framework/common/animation/SkeletonAnimationExtensions.h"
#include "framework/common/extensions/TextExtensions.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Math.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/Tasks.h"
#include "platform/tasks/WhenAll.h"
#include "platform/tasks/Waits.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenAwaits.h"
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Builder {

using Platform::Engine::Vector3;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Outcome;
using Platform::Tasks::Task;

void LocationPanelView::Init(std::shared_ptr<IBuilderModel> builderModel,
                             std::shared_ptr<ScreenLocation::IScreenLocationService> screenLocationService,
                             Platform::Di::Optional<Platform::Engine::Camera> camera) {
    _builderModel = std::move(builderModel);
    _screenLocationService = std::move(screenLocationService);
    _camera = camera.value.get();
}

// Both subscriptions and the first redraw use _builderModel, so Init has to run before this.
void LocationPanelView::Start() {
    AView::Start();
    _runtime.dataChanged = _builderModel->DataChanged.Subscribe([this] { UpdateState(); });
    _runtime.blockCompleted = _builderModel->BlockCompleted.Subscribe([this](const std::shared_ptr<const IBlock>&) {
        Scope().Start(&LocationPanelView::OnBlockCompletedAsync, this).Forget(GetLog());
    });
    UpdateState();
}

void LocationPanelView::OnDestroy() {
    AView::OnDestroy();
    _runtime.dataChanged.Dispose();
    _runtime.blockCompleted.Dispose();
}

// The casts come before the division to keep the fraction: 3 of 12 gives 0.25, where integer
// division would give 0.
float LocationPanelView::Progress(int completed, int total) {
    return total > 0 ? static_cast<float>(completed) / static_cast<float>(total) : 0.f;
}

int LocationPanelView::TotalBlocks() const {
    const auto location = _builderModel->CurrentLocation();
    return location ? location->TotalBlocks() : 0;
}

// Takes the count from the model, so it overrides whatever number the animated steps had reached.
// Without a current location it shows "0/0" and sets the bar to 0.
void LocationPanelView::UpdateState() {
    const auto location = _builderModel->CurrentLocation();
    const int completed = location ? location->CompletedBlocks() : 0;
    if (auto* bar = ProgressBlocks.Get()) {
        bar->SetValueWithoutNotify(Progress(completed, TotalBlocks()));
    }
    UpdateText(completed);
}

void LocationPanelView::UpdateText(int completed) {
    std::string text = std::to_string(completed);
    text += "/";
    text += std::to_string(TotalBlocks());
    Common::TextExtensions::SetTextSafe(TextBlocks.Get(), text);
    // BlockStepsAsync counts on from this number, so it has to match the text just written.
    _runtime.completedBlocks = completed;
}

Task<> LocationPanelView::OnBlockCompletedAsync() {
    // Sequences may overlap: with two running, the first to end brings the count from 2 to 1 and
    // leaves the redraw to the second.
    ++_runtime.animRefCount;
    // Outcome keeps a failure or a cancellation as a value, so the count below is lowered after
    // those too. An exception leaving here would keep IsAnimating true.
    const auto steps = co_await Outcome(Scope().Start(&LocationPanelView::BlockStepsAsync, this, CancelOnDestroy()));
    if (steps.IsFaulted()) {
        GetLog().Exception(steps.Error());
    }
    if (--_runtime.animRefCount == 0) {
        UpdateState();
    }
}

Task<> LocationPanelView::BlockStepsAsync(CancellationToken token) {
    if (SfxStarFly && AudioService()) {
        AudioService()->PlayOneShot(SfxStarFly);
    }
    auto flight = Scope().Start(&LocationPanelView::PlayStarFlyAsync, this, token);
    co_await flight;
    // Read after the flight, so steps shown by other sequences in the meantime are included. With
    // n = 3 of 12 the text becomes "4/12" and the bar rises from 0.25 to about 0.333.
    const int n = _runtime.completedBlocks;
    UpdateText(n + 1);
    if (SfxProgress && AudioService()) {
        AudioService()->PlayOneShot(SfxProgress);
    }
    const int total = TotalBlocks();
    auto step = Scope().Start(&LocationPanelView::PlayProgressIncreaseAsync, this, Progress(n, total),
                              Progress(n + 1, total), token);
    co_await step;
}

Task<> LocationPanelView::PlayStarFlyAsync(CancellationToken token) {
    auto* sphere = AnimationSphere.Get();
    if (!sphere) {
        co_return;
    }
    // A copy does the flying, so overlapping flights each have their own star and the template
    // stays available.
    auto& star = Platform::Engine::Templates::Instantiate(*sphere, &GetTransform());
    star.SetActive(true);
    // The copy may be gone once the waits below are over, so it is checked through this Ref before
    // it is destroyed.
    const Platform::Engine::Ref<Platform::Engine::GameObject> starRef(&star);
    auto* camera = _camera.Get();
    const auto screen = _screenLocationService->GetLocation(ScreenLocations::Block);
    const Vector3 start = camera ? camera->ScreenToWorldPoint(screen) : screen;
    const Vector3 end = AnimationTarget ? AnimationTarget->Position() : GetTransform().Position();
    star.GetTransform().SetPosition(start);
    // Facing the way it flies.
    star.GetTransform().SetRotation(std::atan2(end.y - start.y, end.x - start.x) * Platform::Engine::Mathf::Rad2Deg);

    Platform::Tween::PathOptions path;
    path.Resolution = 10;
    auto move = Platform::Tween::Tweens::MovePath(star.GetTransform(), {start, end}, FlightTime, path);
    move->SetDelay(FlightDelay)->SetEase(Platform::Tween::Ease::InOutQuad);
    std::vector<Task<>> flight;
    flight.push_back(Platform::Tween::AwaitCompletion(move, token, Platform::Tween::TweenCancelBehaviour::Complete));
    if (auto* skeleton = star.GetComponentInChildren<Platform::Anim::SkeletonGraphic>()) {
        flight.push_back(Common::SkeletonAnimationExtensions::WaitForAnimation(skeleton, StarAnimation, token));
    }
    // Waits for both the movement and the star's animation. The result is held back so that the
    // copy is destroyed before ThrowIfFailed passes a failure on.
    const auto flown = co_await Outcome(Platform::Tasks::WhenAll(flight, Platform::Tasks::WhenAllMode::WaitForAll));
    if (starRef) {
        Platform::Engine::Destroy(starRef.Get());
    }
    flown.ThrowIfFailed();
}

// Runs the bar, the panel's star and the two animators side by side and ends with the slowest of
// them. Parts that are not set are left out.
Task<> LocationPanelView::PlayProgressIncreaseAsync(float from, float to, CancellationToken token) {
    std::vector<Task<>> steps;
    steps.push_back(Scope().Start(&LocationPanelView::UpdateProgressAsync, this, from, to, BarRiseTime, token));
    if (auto* star = AnimationStar.Get()) {
        steps.push_back(Common::SkeletonAnimationExtensions::WaitForAnimation(star, StarAnimation, token));
    }
    for (auto* animator : {AnimatorProgress.Get(), AnimatorText.Get()}) {
        if (animator) {
            steps.push_back(Common::AnimatorExtensions::WaitForAnimation(*animator, CollectTrigger, token));
        }
    }
    auto together = Platform::Tasks::WhenAll(steps, Platform::Tasks::WhenAllMode::WaitForAll);
    co_await together;
}

// Raises the bar at a constant speed. From 0.25 to 0.35 in 0.833 s the speed is about 0.12 per
// second, so a frame of 0.05 s adds about 0.006.
Task<> LocationPanelView::UpdateProgressAsync(float from, float to, float time, CancellationToken token) {
    float value = from;
    const float speed = time > 0.f ? (to - from) / time : 0.f;
    auto* bar = ProgressBlocks.Get();
    if (bar) {
        bar->SetValueWithoutNotify(value);
    }
    while (value < to && !token.IsCancellationRequested()) {
        // min stops the last step exactly at the target. With a time of 0 the speed is 0 and the
        // first pass jumps straight there.
        value = speed > 0.f ? std::min(to, value + speed * Platform::Engine::Time::DeltaTime()) : to;
        if (bar) {
            bar->SetValueWithoutNotify(value);
        }
        const auto frame = co_await Outcome(Platform::Tasks::EndOfFrame(token));
        // A cancelled frame wait ends the rise without an exception and leaves the bar where it
        // is.
        if (!frame.IsSucceeded()) {
            co_return;
        }
    }
}

} // namespace Quillmoor::Fablegrove::Builder
