#pragma once

#include "framework/audio/IAudioService.h"
#include "games/orangery/AEnemyView.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

#include <vector>

namespace Quillmoor::Fablegrove::Games::Orangery {

// A wasp: it flies in along a curved path to its spawn point, then sits down on it ("onSpawner") and drops.
class WaspView final : public Platform::Engine::ComponentT<WaspView, AEnemyView> {
public:
    static constexpr const char* OnSpawnerParameter = "onSpawner";

    Platform::Engine::Ref<Platform::Anim::Animator> WaspAnimator;
    Audio::AudioClipPtr SoundWaspFall;
    Audio::AudioClipPtr SoundWaspFly;

    // The waypoints of its flight; the spawn point is added as the last one.
    void TakePath(std::vector<Platform::Engine::Vector3> path) { _path = std::move(path); }

protected:
    Platform::Tween::TweenPtr BuildTween(Platform::Engine::Vector3 spawnerPosition, float duration) override;
    void OnAnimationEnded() override;

private:
    std::vector<Platform::Engine::Vector3> _path;
};

} // namespace Quillmoor::Fablegrove::Games::Orangery
