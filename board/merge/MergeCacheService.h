#pragma once

#include "board/merge/IMergeCacheService.h"
#include "board/merge/MergeItemAssetCache.h"
#include "board/merge/MergeItemAssetViews.h"
#include "board/merge/MergeItemView.h"
#include "board/merge/MergeModel.h"
#include "framework/common/bases/AService.h"
#include "framework/logging/Log.h"
#include "platform/core/Subscription.h"
#include "platform/di/Instantiator.h"
#include "platform/di/Types.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Merge {

// The board screen's graphics: when the screen loads, the pictures and templates of the active chains, the
// bonus-level items and the boosters are located and downloaded in one batch, and every catalogue item gets
// pooled views of its icon and its animated form (the default template for an item whose address is not
// among them); the overlays of the modifiers and the board's item views are pooled too, so merges, drops
// and moves make no new objects once the pools have grown. Views go back to their pools, never to the
// engine. Addresses are catalogue keys: they are looked up in the asset catalogue only.
class MergeCacheService final : public Common::AService,
                                public IMergeCacheService,
                                public std::enable_shared_from_this<MergeCacheService> {
public:
    // Set on the board screen's installer.
    struct Config {
        // For an item without a graphic of its own.
        Platform::Engine::Ref<MergeItemAssetView> DefaultTemplate;
        // Show a loaded picture, in the icon and the animated form.
        Platform::Engine::Ref<MergeItemAssetView> IconSpriteContainer;
        Platform::Engine::Ref<MergeItemAssetView> AnimationSpriteContainer;
        Platform::Engine::Ref<Platform::Engine::Transform> IconPoolRoot;
        Platform::Engine::Ref<Platform::Engine::Transform> AnimationPoolRoot;
        // A modifier without its template shows no overlay.
        Platform::Engine::Ref<MergeItemModifierView> BubbleModifier;
        Platform::Engine::Ref<MergeItemModifierView> LockedModifier;
        Platform::Engine::Ref<MergeItemModifierView> BlockerModifier;
        Platform::Engine::Ref<Platform::Engine::Transform> ModifierPoolRoot;
    };

    // Overlays of each modifier made up front.
    static constexpr int ModifierPoolInitialSize = 2;

    using Interfaces = Platform::Di::Types<IMergeCacheService, Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<Platform::Di::Instantiator, MergeModel, Platform::Di::Arg<Config>,
                                       MergeItemView::Pool>;

    MergeCacheService(std::shared_ptr<Platform::Di::Instantiator> instantiator, std::shared_ptr<MergeModel> mergeModel,
                      Config config, std::shared_ptr<MergeItemView::Pool> itemViewPool);

    // Makes the modifier pools; the caches are cleared when the service ends.
    void Initialize() override;

    // Locates, downloads (5 attempts with back-off; the last failure fails it) and pools the graphics,
    // replacing the caches of an earlier load.
    Platform::Tasks::Task<> CreateAssetPoolsAsync(Platform::Tasks::CancellationToken cancellationToken);

    MergeItemView& GetItemView() override;
    AMergeItemAssetView* GetItemAssetView(const std::string& id, ItemModifier modifier, std::int32_t modifierLevel,
                                          bool isAnimation) override;
    void Release(MergeItemView& itemView) override;
    void Release(AMergeItemAssetView* itemAssetView) override;

    const Config& CacheConfig() const { return _config; }
    // The cache of an item id; null when there is none.
    MergeItemAssetCache* FindCache(const std::string& id) const;

private:
    Platform::Tasks::Task<> CreateAssetPoolsCoreAsync(Platform::Tasks::CancellationToken cancellationToken);
    std::vector<std::string> CollectAddresses() const;
    MergeItemModifierView::Pool* ModifierPool(ItemModifier modifier) const;
    MergeItemAssetView::Pool* AssetPool(const std::string& id, bool isAnimation) const;
    void ClearCaches();

    Log _log;
    std::shared_ptr<Platform::Di::Instantiator> _instantiator;
    std::shared_ptr<MergeModel> _mergeModel;
    Config _config;
    std::shared_ptr<MergeItemView::Pool> _itemViewPool;
    std::map<std::string, Platform::Assets::ResourceLocation> _locationsMap;
    std::map<std::string, std::unique_ptr<MergeItemAssetCache>> _assetCaches;
    std::unique_ptr<MergeItemModifierView::Pool> _lockedPool;
    std::unique_ptr<MergeItemModifierView::Pool> _bubblePool;
    std::unique_ptr<MergeItemModifierView::Pool> _blockerPool;
    Platform::Core::Subscription _clearOnEnd;
};

} // namespace Quillmoor::Fablegrove::Merge
