/*
 * Flies the wasp along the waypoints from TakePath, then switches its animator and plays the fall
 * sound.
 */
#include "games/orangery/WaspView.h"

#include "platform/tween/Tweens.h"

namespace Quillmoor::Fablegrove::Games::Orangery {

Platform::Tween::TweenPtr WaspView::BuildTween(Platform::Engine::Vector3 spawnerPosition, float duration) {
    // Appends to the stored path, so TakePath has to come before this call.
    _path.push_back(spawnerPosition);
    if (AudioService() && SoundWaspFly) {
        AudioService()->PlayOneShot(SoundWaspFly);
    }
    // A Catmull-Rom curve runs through its control points, so the wasp passes each waypoint
    // instead of cutting corners.
    Platform::Tween::PathOptions options;
    options.Type = Platform::Tween::PathType::CatmullRom;
    options.Mode = Platform::Tween::PathMode::Full3D;
    options.Resolution = 10;
    return Platform::Tween::Tweens::MovePath(GetTransform(), _path, duration, options);
}

void WaspView::OnAnimationEnded() {
    AEnemyView::OnAnimationEnded();
    if (WaspAnimator) {
        WaspAnimator->SetBool(OnSpawnerParameter, true);
    }
    if (AudioService() && SoundWaspFall) {
        AudioService()->PlayOneShot(SoundWaspFall);
    }
}

} // namespace Quillmoor::Fablegrove::Games::Orangery
