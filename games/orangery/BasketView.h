#pragma once

#include "framework/audio/IAudioService.h"
#include "framework/common/bases/AView.h"
#include "games/orangery/OrangeryView.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/ui/ITriggerHandler2D.h"

namespace Quillmoor::Fablegrove::Games::Orangery {

// The mouth of the basket: a flower that comes in drops into the basket and goes on falling inside it; a
// wasp or a spider that comes in costs a life and is gone.
class BasketView final : public Platform::Engine::ComponentT<BasketView, Fablegrove::Common::AView>,
                         public Platform::Ui::ITriggerHandler2D {
public:
    Platform::Engine::Ref<OrangeryView> GameView;
    // Where a caught flower is put, inside the basket.
    Platform::Engine::Ref<Platform::Engine::Transform> Center;
    Audio::AudioClipPtr SoundSpiderIntoBasket;
    Audio::AudioClipPtr SoundWaspIntoBasket;

    void OnTriggerEnter2D(Platform::Ui::Collider2D& other) override;
};

// The inside of the basket: a flower that reaches it has been caught.
class InBasketDestroyView final : public Platform::Engine::ComponentT<InBasketDestroyView, Fablegrove::Common::AView>,
                                  public Platform::Ui::ITriggerHandler2D {
public:
    Platform::Engine::Ref<OrangeryView> GameView;
    Audio::AudioClipPtr SoundFlowerIntoBasket;

    void OnTriggerEnter2D(Platform::Ui::Collider2D& other) override;
};

// The ground: a flower that reaches it costs a life; a flower or an enemy that reaches it splashes and is
// gone.
class GroundView final : public Platform::Engine::ComponentT<GroundView>, public Platform::Ui::ITriggerHandler2D {
public:
    Platform::Engine::Ref<OrangeryView> GameView;
    // The splash template.
    Platform::Engine::Ref<Platform::Engine::GameObject> GroundHitAnim;

    void OnTriggerEnter2D(Platform::Ui::Collider2D& other) override;
};

} // namespace Quillmoor::Fablegrove::Games::Orangery
