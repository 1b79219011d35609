/*
 * Spends a booster's charges on the objects that enter its area. Each trigger handler looks for
 * its own kind of target, skips one already affected, applies the effect and then calls
 * DeactivateBooster to pay for it.
 */
#include "games/orangery/ABoosterView.h"

#include "games/orangery/AEnemyView.h"
#include "games/orangery/FlowerView.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Collider2D.h"

namespace Quillmoor::Fablegrove::Games::Orangery {

void ABoosterView::DeactivateBooster() {
    --_currentBoosterCount;
    if (_currentBoosterCount <= 0) {
        GetGameObject().SetActive(false);
        // Refilled here because Start does not run again on reactivation. With 2 charges, the
        // first use leaves 1, and the second switches the area off and restores 2.
        _currentBoosterCount = BoosterCount();
    }
}

void MagnetBoosterView::OnTriggerEnter2D(Platform::Ui::Collider2D& other) {
    auto* flower = other.GetGameObject().GetComponent<FlowerView>();
    if (!flower || flower->IsMagnetised() || !CanBeUsed()) {
        return;
    }
    flower->EnableMagnet();
    DeactivateBooster();
}

void DestroyWaspBoosterView::OnTriggerEnter2D(Platform::Ui::Collider2D& other) {
    auto* enemy = other.GetGameObject().GetComponent<AEnemyView>();
    // An enemy that is still arriving or already carried away costs no charge.
    if (!enemy || !enemy->AnimationEnded || enemy->IsCarriedAway() || !CanBeUsed()) {
        return;
    }
    enemy->DestroyBoosterActivated();
    enemy->ActivateBubble();
    DeactivateBooster();
}

} // namespace Quillmoor::Fablegrove::Games::Orangery
