#pragma once

#include "games/orangery/IOrangeryModel.h"
#include "games/orangery/IOrangeryService.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

#include <memory>

namespace Quillmoor::Fablegrove::Games::Orangery {

namespace Detail {
// What a falling flower learns while it runs; a copy starts without it.
struct FlowerRuntime {
    Platform::Core::Subscription destroyAll;
    Platform::Engine::Ref<Platform::Engine::Transform> basket;
};
} // namespace Detail

// A flower falling from its spawn point at the level's flower speed; a magnetised one flies straight to
// the basket instead. Both stand still while the game is paused, and the flower goes when the level ends.
class FlowerView final : public Platform::Engine::ComponentT<FlowerView> {
public:
    // World units a second at which a magnetised flower flies to the basket.
    static constexpr float MagnetSpeed = 15.f;

    void Init(std::shared_ptr<IOrangeryModel> orangeryModel, std::shared_ptr<IOrangeryService> orangeryService);
    using InjectMethods = Platform::Di::Methods<&FlowerView::Init>;

    // From now on the flower flies to the scene's basket.
    void EnableMagnet();
    bool IsMagnetised() const noexcept { return _magnet; }

protected:
    void Start() override { _magnet = false; }
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _magnet = false;
    std::shared_ptr<IOrangeryModel> _orangeryModel;
    std::shared_ptr<IOrangeryService> _orangeryService;
    Platform::Engine::PerInstance<Detail::FlowerRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Games::Orangery
