#pragma once

#include "games/orangery/IOrangeryModel.h"
#include "platform/di/Types.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

#include <memory>

namespace Quillmoor::Fablegrove::Games::Orangery {

// Moves the basket along its line towards the held finger (or mouse button), by at most MoveSpeed world
// units a frame, while the game runs. A touch at or below the border line (where the booster buttons are)
// leaves the basket where it is.
class PlayerMovementView final : public Platform::Engine::ComponentT<PlayerMovementView> {
public:
    float MoveSpeed = 0.5f;
    Platform::Engine::Ref<Platform::Engine::Camera> Camera;
    Platform::Engine::Ref<Platform::Engine::GameObject> TouchBorder;

    void Init(std::shared_ptr<IOrangeryModel> orangeryModel) { _orangeryModel = std::move(orangeryModel); }
    using InjectMethods = Platform::Di::Methods<&PlayerMovementView::Init>;

protected:
    void Update() override;

private:
    Platform::Engine::Vector3 _touchPosition;
    std::shared_ptr<IOrangeryModel> _orangeryModel;
};

} // namespace Quillmoor::Fablegrove::Games::Orangery
