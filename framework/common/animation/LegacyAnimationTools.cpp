/*
 * Poses or plays a single animation state by writing its speed, time, weight and enabled flag
 * directly. The overloads taking a name look the state up and pass it to those taking a state,
 * which hold the null checks. PlayAsync starts the state, waits, and then cleans up whether the
 * wait succeeded, was cancelled or failed, passing an error on last.
 */
#include "framework/common/animation/LegacyAnimationTools.h"

#include "platform/anim/Animation.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/Waits.h"

#include <cmath>
#include <cstdint>
#include <exception>

namespace Quillmoor::Fablegrove::Common {

using Platform::Anim::Animation;
using Platform::Anim::AnimationState;

void LegacyAnimationTools::ForceForwardState(Animation* animation, std::string_view stateName, bool reverse) {
    // A null animation gives a null state, which the other overload ignores.
    ForceForwardState(animation, animation ? animation->GetState(stateName) : nullptr, reverse);
}

void LegacyAnimationTools::ForceForwardState(Animation* animation, AnimationState* state, bool reverse) {
    if (!animation || !state) {
        return;
    }
    state->Speed = reverse ? -1.f : 1.f;
    // Normalized time runs from 0 at the clip's start to 1 at its end, so a reversed play finishes
    // at 0.
    state->SetNormalizedTime(reverse ? 0.f : 1.f);
    state->Weight = 1.f;
    // Enabled just around Sample, so that the pose is applied once and the state does not play on
    // from there.
    state->Enabled = true;
    animation->Sample();
    state->Enabled = false;
}

Platform::Tasks::Task<> LegacyAnimationTools::PlayStateAsync(Animation* animation, std::string_view stateName,
                                                             bool reverse, bool finalize,
                                                             Platform::Tasks::CancellationToken cancellationToken) {
    return PlayStateAsync(animation, animation ? animation->GetState(stateName) : nullptr, reverse, finalize,
                          std::move(cancellationToken));
}

namespace {

// The state belongs to the animation, so it is touched only while the animation is alive.
Platform::Tasks::Task<> PlayAsync(Platform::Engine::Ref<Animation> animation, AnimationState* state, bool reverse,
                                  bool finalize, Platform::Tasks::CancellationToken token) {
    state->Speed = reverse ? -1.f : 1.f;
    // The opposite end from ForceForwardState: a reversed play starts at 1 and runs down to 0 at
    // speed -1.
    state->SetNormalizedTime(reverse ? 1.f : 0.f);
    state->Weight = 1.f;
    state->Enabled = true;
    // Taken before the first suspension, while the state is sure to exist; a length of 1.25 gives
    // 1250 ms.
    const auto milliseconds = static_cast<std::int64_t>(std::llround(static_cast<double>(state->Length()) * 1000.0));

    // Outcome hands back a cancellation or failure as a value instead of throwing it here, so the
    // cleanup below still runs.
    auto played = co_await Platform::Tasks::Outcome(Platform::Tasks::NextFrame(token));
    if (played.IsSucceeded()) {
        played = co_await Platform::Tasks::Outcome(
            Platform::Tasks::Delay(milliseconds, Platform::Tasks::DelayType::DeltaTime, token));
    }
    const auto& failure = played.Error();
    // The state is still enabled at this point, which is why the final pose is sampled before it
    // is disabled.
    if (played.IsCanceled() && finalize && animation) {
        state->SetNormalizedTime(reverse ? 0.f : 1.f);
        animation->Sample();
    }
    if (animation) {
        state->Enabled = false;
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace

Platform::Tasks::Task<> LegacyAnimationTools::PlayStateAsync(Animation* animation, AnimationState* state, bool reverse,
                                                             bool finalize,
                                                             Platform::Tasks::CancellationToken cancellationToken) {
    if (!animation || !state) {
        return Platform::Tasks::CompletedTask();
    }
    return PlayAsync(Platform::Engine::Ref<Animation>(animation), state, reverse, finalize,
                     std::move(cancellationToken));
}

} // namespace Quillmoor::Fablegrove::Common
