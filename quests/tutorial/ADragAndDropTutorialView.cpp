/*
 * Moves a hand in a loop between two transforms and restarts the board search one frame after it
 * is asked for. Both ends of the path are converted through the screen into the view's own space.
 * A derived view supplies Search and Step; the pending flag joins repeated requests into one
 * search.
 */
#include "quests/tutorial/ADragAndDropTutorialView.h"

#include "framework/common/extensions/TransformExtensions.h"
#include "framework/common/ui/CameraFinder.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/Waits.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Path.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"

namespace Quillmoor::Fablegrove::Tutorial {

using Platform::Engine::Transform;
using Platform::Engine::Vector3;
using Platform::Tween::Tweens;

void ADragAndDropTutorialView::Init(std::shared_ptr<ITutorialService> tutorialService,
                                    Platform::Di::Optional<Platform::Engine::Camera> camera) {
    _tutorialService = std::move(tutorialService);
    // Null when no camera was given; GetPosition then returns the screen point as it is.
    _camera = camera.value.get();
}

void ADragAndDropTutorialView::HideStep() {
    if (_tutorialService) {
        _tutorialService->HideStep(Step());
    }
}

void ADragAndDropTutorialView::ShowDragAndDropAnimation(Transform& start, Transform& end) {
    auto* hand = Target.Get();
    if (!hand) {
        return;
    }
    if (auto* content = Content.Get()) {
        content->SetActive(true);
    }
    const auto from = GetPosition(start);
    const auto to = GetPosition(end);
    // The old endless tween must go first, or two tweens would move the same hand.
    Tweens::Kill(hand, true);
    // The path below names only its end, so the hand has to stand at the start before the tween is
    // created.
    hand->SetPosition(from);
    Platform::Tween::PathOptions options;
    options.Type = Platform::Tween::PathType::Linear;
    options.Resolution = 10;
    // With a duration of 1.2 the hand reaches the end after 1.2 seconds, jumps back to the start
    // and sets off again, until the tween is killed.
    Tweens::MovePath(*hand, {to}, Duration, options)
        ->SetEase(Platform::Tween::Ease::InOutQuad)
        ->SetLoops(-1, Platform::Tween::LoopType::Restart);
}

void ADragAndDropTutorialView::SearchOnNextFrame() {
    // Three requests before the next frame start one task; the second and third return here.
    if (_runtime.searchPending) {
        return;
    }
    _runtime.searchPending = true;
    Scope().Start(&ADragAndDropTutorialView::SearchOnNextFrameAsync, this).Forget(GetLog());
}

Platform::Tasks::Task<> ADragAndDropTutorialView::SearchOnNextFrameAsync() {
    auto frame = Platform::Tasks::NextFrame(CancelOnDestroy());
    // The outcome holds a cancelled wait as a value instead of throwing, so the flag is cleared
    // either way.
    const auto waited = co_await Platform::Tasks::Outcome(frame);
    // Cleared before Search, so that a request made during the search can schedule another one.
    _runtime.searchPending = false;
    if (waited.IsSucceeded()) {
        Search();
    }
}

Vector3 ADragAndDropTutorialView::GetPosition(Transform& transform) const {
    const auto screen =
        Common::TransformExtensions::ScreenPosition(transform, Common::CameraFinder::GetCameraForTransform(transform));
    // Without a camera of its own the view is on a screen-space overlay, whose points are the screen's.
    if (auto* camera = _camera.Get()) {
        return camera->ScreenToWorldPoint(screen);
    }
    return screen;
}

} // namespace Quillmoor::Fablegrove::Tutorial
