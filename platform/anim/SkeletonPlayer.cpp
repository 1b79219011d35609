/*
 * Builds a skeleton and its playback state from the configured data and steps them together:
 * Update first, then Apply, then UpdateLocal, so handlers write over the finished pose.
 */
#include "platform/anim/SkeletonPlayer.h"

namespace Platform::Anim {

SkeletonPlayer::SkeletonPlayer(const SkeletonPlayer& other)
    : Data(other.Data), StartingAnimation(other.StartingAnimation), StartingLoop(other.StartingLoop),
      TimeScale(other.TimeScale) {}

void SkeletonPlayer::Initialize(bool overwrite) {
    if (_state && !overwrite) {
        return;
    }
    _state.reset();
    _skeleton.reset();
    if (!Data) {
        return;
    }
    _skeleton = std::make_unique<Skeleton>(Data);
    _state = std::make_unique<SkeletonAnimationState>(Data);
    // Checked first because SetAnimation throws for an unknown name; here such a name just leaves
    // track 0 empty.
    if (!StartingAnimation.empty() && Data->FindAnimation(StartingAnimation)) {
        _state->SetAnimation(0, StartingAnimation, StartingLoop);
        // Poses the skeleton at once, without waiting for the first Advance.
        _state->Apply(*_skeleton);
    }
}

void SkeletonPlayer::Advance(float seconds) {
    if (!_state) {
        return;
    }
    _state->Update(seconds * TimeScale);
    // Event handlers may have re-initialised or dropped the skeleton.
    if (_state && _skeleton) {
        _state->Apply(*_skeleton);
        UpdateLocal.Raise(*_skeleton);
    }
}

} // namespace Platform::Anim
