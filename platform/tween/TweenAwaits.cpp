/*
 * Turns the end of a tween into a task. The tween's finish listener settles the task in the
 * ordinary case, while a cancelled token stops or completes the tween first and then cancels the
 * task itself.
 */
#include "platform/tween/TweenAwaits.h"

#include <memory>

namespace Platform::Tween {

namespace {

struct AwaitState {
    Tasks::TaskCompletionSource<> completion;
    Tasks::CancellationTokenRegistration registration;
    bool cancelling = false;
};

} // namespace

Tasks::Task<> AwaitCompletion(TweenPtr tween, Tasks::CancellationToken token, TweenCancelBehaviour onCancel) {
    if (!tween) {
        return Tasks::CompletedTask();
    }
    // The tween's finish listener owns the state, so the wait lives exactly as long as the tween can
    // still end; the token only refers to it.
    auto state = std::make_shared<AwaitState>();
    auto task = state->completion.Task();
    tween
        ->SubscribeFinished([state](bool completed) {
            if (state->cancelling) {
                return;
            }
            if (completed) {
                state->completion.TrySetResult();
            } else {
                state->completion.TrySetCanceled();
            }
        })
        .Detach();
    // Subscribing to a finished tween runs the handler on the spot, so the task may be settled by
    // now and need no token registration.
    if (token.CanBeCanceled() && !state->completion.IsCompleted()) {
        std::weak_ptr<AwaitState> weakState = state;
        std::weak_ptr<Tween> weakTween = tween;
        state->registration = token.Register([weakState, weakTween, onCancel] {
            auto locked = weakState.lock();
            if (!locked || locked->completion.IsCompleted()) {
                return;
            }
            // Must be set before the tween is touched: Complete and Kill can call the finish
            // listener before they return, and after Complete it would report success for a
            // cancelled wait.
            locked->cancelling = true;
            if (auto target = weakTween.lock()) {
                if (onCancel == TweenCancelBehaviour::Complete) {
                    target->Complete();
                } else {
                    target->Kill(false);
                }
            }
            locked->completion.TrySetCanceled();
        });
    }
    return task;
}

} // namespace Platform::Tween
