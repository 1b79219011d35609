/*
 * Moves a flower every unpaused frame, either down at the level's speed or towards the basket once
 * magnetised. Init supplies the model that Update reads and the service whose end-of-level event
 * destroys the flower.
 */
#include "games/orangery/FlowerView.h"

#include "games/orangery/BasketView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace Quillmoor::Fablegrove::Games::Orangery {

using Platform::Engine::Vector3;

void FlowerView::Init(std::shared_ptr<IOrangeryModel> orangeryModel, std::shared_ptr<IOrangeryService> orangeryService) {
    _orangeryModel = std::move(orangeryModel);
    _orangeryService = std::move(orangeryService);
}

void FlowerView::EnableMagnet() {
    _magnet = true;
    // Looked up once, not per frame. If no basket is found, the flower counts as magnetised but
    // keeps falling.
    if (auto* basket = Platform::Engine::FindObjectOfType<BasketView>()) {
        _runtime.basket = &basket->GetTransform();
    }
}

void FlowerView::Update() {
    if (!_orangeryModel || _orangeryModel->IsPaused()) {
        return;
    }
    auto& transform = GetTransform();
    const float dt = Platform::Engine::Time::DeltaTime();
    const Vector3 position = transform.Position();
    if (_magnet) {
        if (auto* basket = _runtime.basket.Get()) {
            // At 15 units a second, a 0.02 s frame moves it at most 0.3 units.
            transform.SetPosition(Vector3::MoveTowards(position, basket->Position(), MagnetSpeed * dt));
            return;
        }
    }
    transform.SetPosition({position.x, position.y - _orangeryModel->FlowerSpeed() * dt, 0.f});
}

void FlowerView::OnEnable() {
    if (_orangeryService) {
        _runtime.destroyAll = _orangeryService->DestroyAllObjects.Subscribe([this] { Platform::Engine::Destroy(GetGameObject()); });
    }
}

void FlowerView::OnDisable() {
    // The handler captures this, so the subscription must not outlast the enabled flower.
    _runtime.destroyAll.Dispose();
}

} // namespace Quillmoor::Fablegrove::Games::Orangery
