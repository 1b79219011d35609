#pragma once

#include "board/merge/ItemValueView.h"
#include "framework/screenlocation/IScreenLocationService.h"
#include "platform/di/Types.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "presentation/trails/ITrailService.h"

#include <memory>

namespace Quillmoor::Fablegrove::Reward {

// One reward item: its icon and count, flown into the bag when collected.
class ItemRewardView final : public Platform::Engine::ComponentT<ItemRewardView, Merge::ItemValueView> {
public:
    // The camera is none on a screen-space overlay.
    void Init(std::shared_ptr<ScreenLocation::IScreenLocationService> screenLocationService,
              std::shared_ptr<Trails::ITrailService> trailService,
              Platform::Di::Optional<Platform::Engine::Camera> camera);
    using InjectMethods = Platform::Di::Extend<Merge::ItemValueView::InjectMethods, &ItemRewardView::Init>;

    // One trail of as many tokens as the item's count, from the icon to the bag's landing point
    // ("RewardPanel"), ending when every token has landed. A cancellation ends it silently, any other
    // failure is logged; it never fails.
    Platform::Tasks::Task<> CollectAsync(Platform::Tasks::CancellationToken cancellationToken);

private:
    Platform::Tasks::Task<> FlyAsync(Platform::Tasks::CancellationToken cancellationToken);

    std::shared_ptr<ScreenLocation::IScreenLocationService> _screenLocationService;
    std::shared_ptr<Trails::ITrailService> _trailService;
    Platform::Engine::Ref<Platform::Engine::Camera> _camera;
};

} // namespace Quillmoor::Fablegrove::Reward
