/*
 * Moves an enemy through two phases. Start runs the arrival tween, and when it completes
 * OnAnimationEnded sets AnimationEnded, from which point Update moves the enemy vertically each
 * frame. Pausing stops the tween through PauseChanged and the later movement through a check in
 * Update. Init has to come before OnEnable, which subscribes only to a model and service it
 * already has.
 */
#include "games/orangery/AEnemyView.h"

#include "games/orangery/FieldEffects.h"
#include "platform/engine/Time.h"

namespace Quillmoor::Fablegrove::Games::Orangery {

using Platform::Engine::Vector3;

void AEnemyView::Init(std::shared_ptr<IOrangeryModel> orangeryModel, std::shared_ptr<IOrangeryService> orangeryService) {
    _orangeryModel = std::move(orangeryModel);
    _orangeryService = std::move(orangeryService);
}

void AEnemyView::SetArrival(Platform::Engine::Transform& spawner, float duration) {
    _spawner = &spawner;
    _animDuration = duration;
}

void AEnemyView::ActivateBubble() {
    if (Bubble) {
        Bubble->SetActive(true);
    }
}

void AEnemyView::Start() {
    AView::Start();
    // Without a spawner the enemy's own position is the target.
    const Vector3 target = _spawner ? _spawner->Position() : GetTransform().Position();
    auto tween = BuildTween({target.x, target.y, 0.f}, _animDuration);
    if (!tween) {
        // With no tween there is no completion callback, so the arrival is ended here. Otherwise
        // Update would never move the enemy.
        OnAnimationEnded();
        return;
    }
    tween->SetAutoKill(true)->OnComplete([this] { OnAnimationEnded(); });
    // A pause that began before this tween existed had nothing to stop in OnPauseChanged, so it is
    // applied here.
    if (_orangeryModel && _orangeryModel->IsPaused()) {
        tween->Pause();
    }
    _runtime.tween = std::move(tween);
}

void AEnemyView::Update() {
    if (!_orangeryModel || _orangeryModel->IsPaused() || !AnimationEnded) {
        return;
    }
    auto& transform = GetTransform();
    const Vector3 position = transform.Position();
    const float step = _orangeryModel->WaspSpeed() * Platform::Engine::Time::DeltaTime();
    // At speed 2 and a frame of 0.5 seconds the step is 1: from height 5 a falling enemy goes to
    // 4, a carried-away one to 6.
    const float y = _enemyDestroyBoosterActivated ? position.y + step : position.y - step;
    transform.SetPosition({position.x, y, 0.f});
    if (_enemyDestroyBoosterActivated && y > RiseLimit) {
        Platform::Engine::Destroy(GetGameObject());
    }
}

void AEnemyView::OnEnable() {
    if (_orangeryModel) {
        _runtime.pauseChanged = _orangeryModel->PauseChanged.Subscribe([this](bool paused) { OnPauseChanged(paused); });
    }
    if (_orangeryService) {
        _runtime.destroyAll = _orangeryService->DestroyAllObjects.Subscribe([this] { OnDestroyAllObjects(); });
    }
}

void AEnemyView::OnDisable() {
    _runtime.pauseChanged.Dispose();
    _runtime.destroyAll.Dispose();
}

void AEnemyView::OnAnimationEnded() {
    AnimationEnded = true;
}

void AEnemyView::OnPauseChanged(bool paused) {
    const auto& tween = _runtime.tween;
    // The tween kills itself on completion, so a later pause change must not reach it.
    if (!tween || !tween->IsActive()) {
        return;
    }
    if (paused) {
        tween->Pause();
    } else {
        tween->Play();
    }
}

void AEnemyView::OnDestroyAllObjects() {
    // One still on its way arrives in the next level.
    if (!AnimationEnded) {
        return;
    }
    // The burst takes its position from the enemy, so it is shown before the enemy is destroyed.
    ShowFieldEffect(DestroyEnemyAnim.Get(), GetTransform().Position());
    Platform::Engine::Destroy(GetGameObject());
}

} // namespace Quillmoor::Fablegrove::Games::Orangery
