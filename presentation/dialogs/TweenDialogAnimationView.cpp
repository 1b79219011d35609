/*
 * Plays a dialog's open and close motion as up to three simultaneous tweens, for background alpha,
 * panel position and scale. Awake has to run first, because it records the open values and puts
 * the parts in their closed state. Both play methods then go through Animate, which picks the end
 * values by direction and joins the tweens into one task.
 */
#include "presentation/dialogs/TweenDialogAnimationView.h"

#include "platform/engine/Transform.h"
#include "platform/render/Image.h"
#include "platform/tasks/WhenAll.h"
#include "platform/tween/TweenAwaits.h"
#include "platform/tween/Tweens.h"

#include <vector>

namespace Quillmoor::Fablegrove::Dialogs {

using Platform::Tween::AwaitCompletion;
using Platform::Tween::Tweens;

void TweenDialogAnimationView::Awake() {
    if (auto* image = BgImage.Get()) {
        // Read before the alpha is zeroed; otherwise the fade in would end at 0.
        _fadeBgAlphaTo = image->Color.a;
        image->Color.a = 0.f;
    }
    if (auto* transform = MoveTransform.Get()) {
        _moveTo = transform->LocalPosition();
        // A template position of (0, 100, 0) with a shift of (0, -50, 0) starts the panel at (0,
        // 50, 0).
        _moveFrom = _moveTo + StartPositionShift;
        transform->SetLocalPosition(_moveFrom);
    }
    if (auto* transform = ScaleTransform.Get()) {
        _scaleTo = transform->LocalScale();
        transform->SetLocalScale(ScaleFrom);
    }
}

Platform::Tasks::Task<> TweenDialogAnimationView::PlayOpenAnimation(Platform::Tasks::CancellationToken token) {
    return Animate(true, OpenDuration, std::move(token));
}

Platform::Tasks::Task<> TweenDialogAnimationView::PlayCloseAnimation(Platform::Tasks::CancellationToken token) {
    return Animate(false, CloseDuration, std::move(token));
}

Platform::Tasks::Task<> TweenDialogAnimationView::Animate(bool open, float duration,
                                                          Platform::Tasks::CancellationToken token) {
    // Each part that is set adds one task with the same duration and token.
    std::vector<Platform::Tasks::Task<>> tweens;
    if (auto* image = BgImage.Get()) {
        tweens.push_back(AwaitCompletion(Tweens::Fade(*image, open ? _fadeBgAlphaTo : 0.f, duration), token));
    }
    if (auto* transform = MoveTransform.Get()) {
        tweens.push_back(AwaitCompletion(Tweens::LocalMove(*transform, open ? _moveTo : _moveFrom, duration), token));
    }
    if (auto* transform = ScaleTransform.Get()) {
        tweens.push_back(AwaitCompletion(Tweens::Scale(*transform, open ? _scaleTo : ScaleFrom, duration), token));
    }
    return Platform::Tasks::WhenAll(tweens);
}

} // namespace Quillmoor::Fablegrove::Dialogs
