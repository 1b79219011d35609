/*
 * Maps the primary pointer to world space once a frame and steps the object towards its x and z,
 * keeping y. Without a model, camera or pointer, or during a pause, it stays put.
 */
#include "games/orangery/PlayerMovementView.h"

#include "platform/engine/Transform.h"
#include "platform/ui/EventSystem.h"

namespace Quillmoor::Fablegrove::Games::Orangery {

using Platform::Engine::Vector3;

void PlayerMovementView::Update() {
    if (!_orangeryModel || _orangeryModel->IsPaused() || !Camera) {
        return;
    }
    const auto* events = Platform::Ui::EventSystem::Current();
    const auto* pointer = events ? events->PrimaryPointer() : nullptr;
    if (!pointer) {
        return;
    }
    _touchPosition = Camera->ScreenToWorldPoint({pointer->Position.x, pointer->Position.y, 0.f});
    if (TouchBorder && _touchPosition.y <= TouchBorder->GetTransform().Position().y) {
        return;
    }
    auto& transform = GetTransform();
    const Vector3 position = transform.Position();
    // With MoveSpeed 0.5 and the finger 2 units along x, the basket arrives after four frames.
    transform.SetPosition(Vector3::MoveTowards(position, {_touchPosition.x, position.y, _touchPosition.z}, MoveSpeed));
}

} // namespace Quillmoor::Fablegrove::Games::Orangery
