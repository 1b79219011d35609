/*
 * Moves the spider straight to its spawn point and ties the crawl sound to a token that the end of
 * the arrival cancels.
 */
#include "games/orangery/SpiderView.h"

#include "platform/tween/Tweens.h"

namespace Quillmoor::Fablegrove::Games::Orangery {

Platform::Tween::TweenPtr SpiderView::BuildTween(Platform::Engine::Vector3 spawnerPosition, float duration) {
    // Has to exist before the sound starts, because PlaySound takes its token; OnAnimationEnded
    // cancels and disposes it.
    _cancelOnAnimationEnd = Platform::Tasks::CancellationTokenSource::CreateLinkedTokenSource(CancelOnDestroy());
    if (AudioService() && SoundSpiderCrawl) {
        AudioService()->PlaySound(SoundSpiderCrawl, true, 0.f, _cancelOnAnimationEnd.Token());
    }
    return Platform::Tween::Tweens::Move(GetTransform(), spawnerPosition, duration);
}

void SpiderView::OnAnimationEnded() {
    AEnemyView::OnAnimationEnded();
    if (SpiderWeb) {
        Platform::Engine::Destroy(SpiderWeb.Get());
    }
    Platform::Tasks::CancelAndDispose(_cancelOnAnimationEnd);
    if (AudioService() && SoundSpiderFall) {
        AudioService()->PlayOneShot(SoundSpiderFall);
    }
}

} // namespace Quillmoor::Fablegrove::Games::Orangery
