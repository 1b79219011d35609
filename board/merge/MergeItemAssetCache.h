#pragma once

#include "board/merge/IItemConfig.h"
#include "board/merge/MergeItemAssetViews.h"
#include "framework/logging/Log.h"
#include "platform/assets/AssetHandle.h"
#include "platform/assets/AssetTypes.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "platform/tasks/TaskScope.h"

#include <memory>
#include <optional>

namespace Platform::Di {
class Instantiator;
}

namespace Quillmoor::Fablegrove::Merge {

// The graphics of one catalogue item: a pool of views of its icon and one of its animated form, each
// showing the picture loaded from the item's address, the template loaded from it, or the default template
// when the item has no address the catalogue knows or its load failed.
class MergeItemAssetCache {
public:
    struct Config {
        std::shared_ptr<const IItemConfig> ItemConfig;
        // None when the item's address is not among the located ones.
        std::optional<Platform::Assets::ResourceLocation> IconResourceLocation;
        std::optional<Platform::Assets::ResourceLocation> AnimationResourceLocation;
        Platform::Engine::Ref<MergeItemAssetView> IconSpriteContainerTemplate;
        Platform::Engine::Ref<MergeItemAssetView> AnimationSpriteContainerTemplate;
        Platform::Engine::Ref<MergeItemAssetView> DefaultTemplate;
        Platform::Engine::Ref<Platform::Engine::Transform> IconPoolRoot;
        Platform::Engine::Ref<Platform::Engine::Transform> AnimationPoolRoot;
    };

    MergeItemAssetCache(std::shared_ptr<Platform::Di::Instantiator> instantiator, Config config);
    MergeItemAssetCache(const MergeItemAssetCache&) = delete;
    MergeItemAssetCache& operator=(const MergeItemAssetCache&) = delete;
    ~MergeItemAssetCache();

    // Loads both forms at once and makes their pools.
    Platform::Tasks::Task<> CreatePoolsAsync(Platform::Tasks::CancellationToken cancellationToken);

    // Null when the form has no template at all.
    MergeItemAssetView::Pool* Pool(bool isAnimation) const;

    // Clears both pools (their waiting views are destroyed) and releases both loads; once.
    void Dispose();

private:
    Platform::Tasks::Task<> CreatePoolAsync(bool isAnimation, Platform::Tasks::CancellationToken cancellationToken);
    void CreatePool(bool isAnimation, const MergeItemAssetView* viewTemplate,
                    std::shared_ptr<const Platform::Render::Sprite> sprite);

    Log _log;
    std::shared_ptr<Platform::Di::Instantiator> _instantiator;
    Config _config;
    std::unique_ptr<MergeItemAssetView::Pool> _iconPool;
    std::unique_ptr<MergeItemAssetView::Pool> _animationPool;
    std::optional<Platform::Assets::AssetHandle<>> _iconAssetDisposable;
    std::optional<Platform::Assets::AssetHandle<>> _animationAssetDisposable;
    bool _isDisposed = false;
    Platform::Tasks::TaskScope _scope;
};

} // namespace Quillmoor::Fablegrove::Merge
