#pragma once

#include "framework/audio/IAudioService.h"
#include "games/orangery/AEnemyView.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/CancellationToken.h"

namespace Quillmoor::Fablegrove::Games::Orangery {

// A spider: it lets itself down on its thread straight to its spawn point, crawling audibly, then drops
// its thread and falls.
class SpiderView final : public Platform::Engine::ComponentT<SpiderView, AEnemyView> {
public:
    Platform::Engine::Ref<Platform::Engine::GameObject> SpiderWeb;
    Audio::AudioClipPtr SoundSpiderFall;
    Audio::AudioClipPtr SoundSpiderCrawl;

protected:
    Platform::Tween::TweenPtr BuildTween(Platform::Engine::Vector3 spawnerPosition, float duration) override;
    void OnAnimationEnded() override;

private:
    // Ends the crawl sound when the arrival ends (or the spider goes).
    Platform::Engine::PerInstance<Platform::Tasks::CancellationTokenSource> _cancelOnAnimationEnd;
};

} // namespace Quillmoor::Fablegrove::Games::Orangery
