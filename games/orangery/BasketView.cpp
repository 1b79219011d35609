/*
 * Turns trigger contacts on the playfield into catches, lost lives and sounds. A caught flower
 * passes two handlers: the basket's mouth only moves it inside, and the count goes up when it then
 * touches the inner trigger. Enemies at the mouth and flowers on the ground cost a life instead.
 * Objects are told apart by their components, and other objects are ignored.
 */
#include "games/orangery/BasketView.h"

#include "games/orangery/FieldEffects.h"
#include "games/orangery/FlowerView.h"
#include "games/orangery/SpiderView.h"
#include "games/orangery/WaspView.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Collider2D.h"

namespace Quillmoor::Fablegrove::Games::Orangery {

namespace {

void PlayOnce(const std::shared_ptr<Audio::IAudioService>& audio, const Audio::AudioClipPtr& clip) {
    if (audio && clip) {
        audio->PlayOneShot(clip);
    }
}

} // namespace

void BasketView::OnTriggerEnter2D(Platform::Ui::Collider2D& other) {
    auto& object = other.GetGameObject();
    if (auto* flower = object.GetComponent<FlowerView>()) {
        auto& transform = flower->GetTransform();
        transform.SetParent(&GetTransform());
        // Without a Center the flower is put at the basket's own position.
        const auto inside = Center ? Center->Position() : GetTransform().Position();
        transform.SetPosition({inside.x, inside.y, 0.f});
        return;
    }
    auto* enemy = object.GetComponent<AEnemyView>();
    if (!enemy) {
        return;
    }
    if (GameView) {
        GameView->PlayerHealthDecrease();
    }
    // An enemy that isn't a spider gets the wasp sound.
    PlayOnce(AudioService(), dynamic_cast<SpiderView*>(enemy) ? SoundSpiderIntoBasket : SoundWaspIntoBasket);
    Platform::Engine::Destroy(object);
}

void InBasketDestroyView::OnTriggerEnter2D(Platform::Ui::Collider2D& other) {
    auto& object = other.GetGameObject();
    if (!object.GetComponent<FlowerView>()) {
        return;
    }
    if (GameView) {
        GameView->FlowerCountIncrease();
    }
    PlayOnce(AudioService(), SoundFlowerIntoBasket);
    Platform::Engine::Destroy(object);
}

void GroundView::OnTriggerEnter2D(Platform::Ui::Collider2D& other) {
    auto& object = other.GetGameObject();
    // Read before the object is destroyed, because the splash is placed here afterwards.
    const auto position = object.GetTransform().Position();
    const bool flower = object.GetComponent<FlowerView>() != nullptr;
    if (!flower && !object.GetComponent<AEnemyView>()) {
        return;
    }
    // An enemy on the ground costs nothing; it only splashes.
    if (flower && GameView) {
        GameView->PlayerHealthDecrease();
    }
    ShowFieldEffect(GroundHitAnim.Get(), position);
    Platform::Engine::Destroy(object);
}

} // namespace Quillmoor::Fablegrove::Games::Orangery
