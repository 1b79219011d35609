/*
 * Supplies the board with pooled views for items, their graphics and their modifier overlays.
 * Initialize must run first, because it makes the modifier pools; CreateAssetPoolsAsync then
 * gathers asset addresses from the model, resolves and downloads them, and builds one
 * MergeItemAssetCache per configured item. GetItemAssetView draws from those caches for plain
 * items and from the modifier pools for the rest, and Release uses the view's own modifier to find
 * the way back. Loading, lookup and release share `_assetCaches`, so a view can outlive the cache
 * it came from; such a view is destroyed instead of pooled.
 */
#include "board/merge/MergeCacheService.h"

#include "board/merge/IItemGroup.h"
#include "board/merge/ItemExtensions.h"
#include "framework/common/extensions/ExpBackoffTools.h"
#include "framework/logging/LogManager.h"
#include "platform/assets/Addressables.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/tasks/WhenAll.h"

#include <functional>
#include <set>

namespace Quillmoor::Fablegrove::Merge {

using Platform::Assets::ResourceLocation;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

MergeCacheService::MergeCacheService(std::shared_ptr<Platform::Di::Instantiator> instantiator,
                                     std::shared_ptr<MergeModel> mergeModel, Config config,
                                     std::shared_ptr<MergeItemView::Pool> itemViewPool)
    : _log(LogManager::GetLogger(LogChannels::Merge)), _instantiator(std::move(instantiator)),
      _mergeModel(std::move(mergeModel)), _config(std::move(config)), _itemViewPool(std::move(itemViewPool)) {}

void MergeCacheService::Initialize() {
    AService::Initialize();
    // The pools belong to this service, so they get only a weak reference; a strong one would form
    // a cycle and keep both alive. shared_from_this also needs the service to be held by a
    // shared_ptr already, which rules out doing this in the constructor.
    const std::weak_ptr<IMergeCacheService> self = shared_from_this();
    auto instantiator = _instantiator;
    const auto makePool = [&](const Platform::Engine::Ref<MergeItemModifierView>& original, ItemModifier modifier) {
        std::unique_ptr<MergeItemModifierView::Pool> pool;
        // Without a template the pool stays null, and GetItemAssetView then returns null for that
        // modifier.
        if (!original) {
            return pool;
        }
        pool = std::make_unique<MergeItemModifierView::Pool>(modifier, self);
        pool->Configure(
            [instantiator, original](Platform::Engine::Transform* root) -> MergeItemModifierView& {
                return instantiator->InstantiatePrefabForComponent(*original.Get(), root);
            },
            _config.ModifierPoolRoot, ModifierPoolInitialSize);
        return pool;
    };
    _lockedPool = makePool(_config.LockedModifier, ItemModifier::Locked);
    _bubblePool = makePool(_config.BubbleModifier, ItemModifier::Bubble);
    _blockerPool = makePool(_config.BlockerModifier, ItemModifier::Blocker);
    _clearOnEnd = CancelWithService().Register([this] { ClearCaches(); });
}

std::vector<std::string> MergeCacheService::CollectAddresses() const {
    std::vector<std::string> addresses;
    // The set removes duplicates while the vector keeps the order of first appearance. An address
    // used for both icon and animation is requested once.
    std::set<std::string> seen;
    const auto add = [&](const IItemConfig& config) {
        for (const auto* address : {&config.IconAsset(), &config.AnimationAsset()}) {
            if (!address->empty() && seen.insert(*address).second) {
                addresses.push_back(*address);
            }
        }
    };
    const auto addChain = [&](const IItemGroup& group) {
        for (const auto& id : group.MergeSequence()) {
            std::shared_ptr<const IItemConfig> config;
            if (_mergeModel->TryGetItemConfig(id, config) && config) {
                add(*config);
            }
        }
    };
    for (const auto& group : _mergeModel->ActiveGroups()) {
        if (group) {
            addChain(*group);
        }
    }
    for (const auto& config : _mergeModel->Items()) {
        if (config && (ItemExtensions::IsGameBonusLevel(config.get()) || ItemExtensions::IsBooster(config.get()))) {
            add(*config);
        }
    }
    // What the board holds already is shown from the start too: items off the drops' chains (the
    // generators, the blockers' items, items of chains the book no longer drops) and their chains.
    if (const auto field = _mergeModel->Field()) {
        for (const auto& item : *field) {
            if (!item) {
                continue;
            }
            // An item that belongs to a group brings in its whole merge sequence, because merging
            // leads to the other members; one without a group adds only its own two addresses.
            if (const auto group = _mergeModel->GetItemGroup(item->Id())) {
                addChain(*group);
            } else if (const auto config = item->GetConfig()) {
                add(*config);
            }
        }
    }
    return addresses;
}

Task<> MergeCacheService::CreateAssetPoolsAsync(CancellationToken cancellationToken) {
    return Scope().Start(&MergeCacheService::CreateAssetPoolsCoreAsync, this, std::move(cancellationToken));
}

namespace {
// Both parameters are taken by value because they then live in the coroutine frame; references
// could dangle once the caller moves on during the wait.
Task<> DownloadAllAsync(std::vector<ResourceLocation> locations, CancellationToken token) {
    std::vector<Task<>> downloads;
    downloads.reserve(locations.size());
    for (const auto& location : locations) {
        downloads.push_back(Platform::Assets::Addressables::DownloadDependenciesAsync(location.Address, token));
    }
    auto all = Platform::Tasks::WhenAll(downloads, Platform::Tasks::WhenAllMode::WaitForAll);
    co_await all;
}
} // namespace

// The order protects an earlier load: its caches are cleared only after the download succeeded, so
// a failed lookup or download leaves here with the old caches still in use. `_locationsMap` can be
// rebuilt earlier because it is read only while new caches are set up.
Task<> MergeCacheService::CreateAssetPoolsCoreAsync(CancellationToken token) {
    auto lookup = Platform::Assets::Addressables::LoadResourceLocationsAsync(CollectAddresses(), token);
    const auto found = co_await lookup;
    std::vector<ResourceLocation> kept;
    _locationsMap.clear();
    for (const auto& location : found) {
        if (location.Is<Platform::Render::Sprite>() || location.Is<Platform::Engine::GameObject>()) {
            kept.push_back(location);
            // Emplace keeps the first location of an address; further ones are still downloaded
            // through `kept` but do not replace it.
            _locationsMap.emplace(location.Address, location);
        }
    }
    // Each attempt passes a fresh copy of `kept`, so a retry goes through the complete list again.
    std::function<Task<>()> download = [kept, token] { return DownloadAllAsync(kept, token); };
    auto downloaded = Common::ExpBackoffTools::RetryWithExpBackoffAsync(std::move(download),
                                                                        Common::ExpBackoffTools::MaxRetriesCount, token);
    co_await downloaded;

    ClearCaches();
    const auto locationOf = [this](const std::string& address) -> std::optional<ResourceLocation> {
        const auto it = _locationsMap.find(address);
        return it == _locationsMap.end() ? std::nullopt : std::optional<ResourceLocation>(it->second);
    };
    // Covers the whole catalogue, not just the collected addresses. An item whose address was not
    // located gets an empty optional here and still receives a cache.
    for (const auto& config : _mergeModel->Items()) {
        if (!config) {
            continue;
        }
        MergeItemAssetCache::Config cacheConfig;
        cacheConfig.ItemConfig = config;
        cacheConfig.IconResourceLocation = locationOf(config->IconAsset());
        cacheConfig.AnimationResourceLocation = locationOf(config->AnimationAsset());
        cacheConfig.IconSpriteContainerTemplate = _config.IconSpriteContainer;
        cacheConfig.AnimationSpriteContainerTemplate = _config.AnimationSpriteContainer;
        cacheConfig.DefaultTemplate = _config.DefaultTemplate;
        cacheConfig.IconPoolRoot = _config.IconPoolRoot;
        cacheConfig.AnimationPoolRoot = _config.AnimationPoolRoot;
        _assetCaches[config->Id()] = std::make_unique<MergeItemAssetCache>(_instantiator, std::move(cacheConfig));
    }
    std::vector<Task<>> pools;
    pools.reserve(_assetCaches.size());
    for (auto& [id, cache] : _assetCaches) {
        pools.push_back(cache->CreatePoolsAsync(token));
    }
    auto all = Platform::Tasks::WhenAll(pools, Platform::Tasks::WhenAllMode::WaitForAll);
    co_await all;
}

MergeItemView& MergeCacheService::GetItemView() {
    return _itemViewPool->Spawn();
}

// The pointer is borrowed from the map and dangles after ClearCaches, so it must not be kept
// across a load.
MergeItemAssetCache* MergeCacheService::FindCache(const std::string& id) const {
    const auto it = _assetCaches.find(id);
    return it == _assetCaches.end() ? nullptr : it->second.get();
}

// A missing cache gives null silently, while a cache without the wanted pool also logs an error;
// GetItemAssetView reports the missing cache itself.
MergeItemAssetView::Pool* MergeCacheService::AssetPool(const std::string& id, bool isAnimation) const {
    auto* cache = FindCache(id);
    if (!cache) {
        return nullptr;
    }
    auto* pool = cache->Pool(isAnimation);
    if (!pool) {
        _log.Error(std::string(isAnimation ? "Animation pool is not set for id=" : "Icon pool is not set for id=") + id);
    }
    return pool;
}

// Null means the modifier has no template set, or Initialize has not run; a modifier without an
// overlay, such as None, throws. Callers therefore deal with None before they come here.
MergeItemModifierView::Pool* MergeCacheService::ModifierPool(ItemModifier modifier) const {
    switch (modifier) {
    case ItemModifier::Locked:
        return _lockedPool.get();
    case ItemModifier::Bubble:
        return _bubblePool.get();
    case ItemModifier::Blocker:
        return _blockerPool.get();
    case ItemModifier::None:
        break;
    }
    throw Platform::Core::NotImplementedException("No overlay for modifier " +
                                                  std::to_string(static_cast<int>(modifier)));
}

AMergeItemAssetView* MergeCacheService::GetItemAssetView(const std::string& id, ItemModifier modifier,
                                                         std::int32_t modifierLevel, bool isAnimation) {
    if (modifier == ItemModifier::None) {
        if (!FindCache(id)) {
            _log.Error("No asset cache for id=" + id);
            return nullptr;
        }
        auto* pool = AssetPool(id, isAnimation);
        return pool ? &pool->Spawn() : nullptr;
    }
    auto* pool = ModifierPool(modifier);
    if (!pool) {
        return nullptr;
    }
    auto& view = pool->Spawn();
    if (modifier == ItemModifier::Blocker) {
        view.SetModifierLevel(modifierLevel);
    }
    view.SetAsset(id);
    view.Idle();
    return &view;
}

void MergeCacheService::Release(MergeItemView& itemView) {
    // When the pool does not take the view back, destroying it keeps an orphaned object out of the
    // scene.
    if (!_itemViewPool->Despawn(itemView)) {
        Platform::Engine::Destroy(itemView.GetGameObject());
    }
}

void MergeCacheService::Release(AMergeItemAssetView* itemAssetView) {
    if (!itemAssetView) {
        return;
    }
    const auto modifier = itemAssetView->Modifier();
    if (modifier == ItemModifier::None) {
        auto* view = dynamic_cast<MergeItemAssetView*>(itemAssetView);
        auto* cache = FindCache(itemAssetView->ItemId());
        // After ClearCaches no cache is found for the id, so a view still in use at that point
        // ends up here on its release.
        if (!view || !cache) {
            Platform::Engine::Destroy(itemAssetView->GetGameObject());
            return;
        }
        auto* pool = AssetPool(view->ItemId(), view->IsAnimation());
        // A view made by a pool that a later load replaced has nowhere to go back to.
        if (pool && !pool->Despawn(*view)) {
            Platform::Engine::Destroy(view->GetGameObject());
        }
        return;
    }
    auto* pool = ModifierPool(modifier);
    auto* view = dynamic_cast<MergeItemModifierView*>(itemAssetView);
    if (!pool || !view || !pool->Despawn(*view)) {
        Platform::Engine::Destroy(itemAssetView->GetGameObject());
    }
}

// Disposes each cache while the map still owns it, and empties the map afterwards so that
// FindCache cannot hand out a disposed one.
void MergeCacheService::ClearCaches() {
    for (auto& [id, cache] : _assetCaches) {
        cache->Dispose();
    }
    _assetCaches.clear();
}

} // namespace Quillmoor::Fablegrove::Merge
