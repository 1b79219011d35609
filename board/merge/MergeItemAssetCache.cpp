/*
 * Turns an item's two resource locations into two view pools, one coroutine for each form. Each
 * coroutine writes only its own form's pool and asset handle, so the two can overlap. The handle
 * is kept as long as the pool, since the pool's sprite or template comes from the loaded asset.
 * Dispose may come while a load is still waiting; the _isDisposed flag tells that load to give its
 * asset back and make no pool.
 */
#include "board/merge/MergeItemAssetCache.h"

#include "framework/logging/LogManager.h"
#include "platform/assets/Addressables.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/WhenAll.h"

#include <vector>

namespace Quillmoor::Fablegrove::Merge {

using Platform::Assets::AssetHandle;
using Platform::Engine::GameObject;
using Platform::Render::Sprite;
using Platform::Tasks::Task;

MergeItemAssetCache::MergeItemAssetCache(std::shared_ptr<Platform::Di::Instantiator> instantiator, Config config)
    : _log(LogManager::GetLogger(LogChannels::Merge)), _instantiator(std::move(instantiator)),
      _config(std::move(config)) {}

MergeItemAssetCache::~MergeItemAssetCache() {
    Dispose();
}

Task<> MergeItemAssetCache::CreatePoolsAsync(Platform::Tasks::CancellationToken cancellationToken) {
    std::vector<Task<>> both{_scope.Start(&MergeItemAssetCache::CreatePoolAsync, this, false, cancellationToken),
                             _scope.Start(&MergeItemAssetCache::CreatePoolAsync, this, true, cancellationToken)};
    return Platform::Tasks::WhenAll(both, Platform::Tasks::WhenAllMode::WaitForAll);
}

MergeItemAssetView::Pool* MergeItemAssetCache::Pool(bool isAnimation) const {
    return isAnimation ? _animationPool.get() : _iconPool.get();
}

Task<> MergeItemAssetCache::CreatePoolAsync(bool isAnimation, Platform::Tasks::CancellationToken cancellationToken) {
    const auto& location = isAnimation ? _config.AnimationResourceLocation : _config.IconResourceLocation;
    const MergeItemAssetView* viewTemplate = nullptr;
    std::shared_ptr<const Sprite> sprite;
    if (location) {
        auto load = Platform::Tasks::Try([&] {
            return Platform::Assets::Addressables::Catalogue().LoadAssetAsync(location->Address, location->Type,
                                                                              cancellationToken);
        });
        auto loaded = co_await Platform::Tasks::Outcome(load);
        // A cancellation is passed on to the caller and no pool is made. A failed load is only
        // logged, and the form goes on with the default template.
        if (loaded.IsCanceled()) {
            loaded.ThrowIfFailed();
        }
        if (loaded.IsFaulted()) {
            _log.Exception(loaded.Error());
        } else {
            AssetHandle<> handle = loaded.Value();
            // Dispose has already gone through the stored handles, so one that arrives later would
            // stay unreleased if it were stored now.
            if (_isDisposed) {
                handle.Release();
                co_return;
            }
            (isAnimation ? _animationAssetDisposable : _iconAssetDisposable) = handle;
            // A loaded sprite needs a container template to show it, while a loaded prefab is
            // itself the template. A prefab without the view component gives null and falls
            // through to the default.
            if (location->Is<Sprite>()) {
                sprite = handle.Convert<Sprite>().Result();
                viewTemplate = (isAnimation ? _config.AnimationSpriteContainerTemplate : _config.IconSpriteContainerTemplate)
                                   .Get();
            } else if (location->Is<GameObject>()) {
                viewTemplate = handle.Convert<GameObject>().Result()->GetComponent<MergeItemAssetView>();
            }
        }
    }
    // Reached without a location, after a failed load, or when the container template is missing.
    // The sprite is dropped too, so the default template keeps its own picture.
    if (!viewTemplate) {
        viewTemplate = _config.DefaultTemplate.Get();
        sprite = nullptr;
    }
    CreatePool(isAnimation, viewTemplate, std::move(sprite));
}

void MergeItemAssetCache::CreatePool(bool isAnimation, const MergeItemAssetView* viewTemplate,
                                     std::shared_ptr<const Sprite> sprite) {
    auto& pool = isAnimation ? _animationPool : _iconPool;
    // Without a template the pool becomes null, which is what Pool then returns to its callers.
    if (!viewTemplate || _isDisposed) {
        pool.reset();
        return;
    }
    const auto& id = _config.ItemConfig ? _config.ItemConfig->Id() : std::string();
    pool = std::make_unique<MergeItemAssetView::Pool>(MergeItemAssetView::Pool::Config{id, isAnimation, std::move(sprite)});
    auto instantiator = _instantiator;
    Platform::Engine::Ref<MergeItemAssetView> original(const_cast<MergeItemAssetView&>(*viewTemplate));
    // The factory holds its own copies of the instantiator and the template reference, so it does
    // not reach back into the cache.
    pool->Configure(
        [instantiator, original](Platform::Engine::Transform* root) -> MergeItemAssetView& {
            return instantiator->InstantiatePrefabForComponent(*original.Get(), root);
        },
        isAnimation ? _config.AnimationPoolRoot : _config.IconPoolRoot, 0);
}

void MergeItemAssetCache::Dispose() {
    // The destructor calls Dispose as well, so after an explicit call the second one must do
    // nothing.
    if (_isDisposed) {
        return;
    }
    // Set before the scope ends, so a load that still resumes sees the flag and releases its
    // handle itself.
    _isDisposed = true;
    _scope.End();
    // The pools go before the handles, because their waiting views were made from the assets the
    // handles keep loaded.
    for (auto* pool : {_iconPool.get(), _animationPool.get()}) {
        if (pool) {
            pool->Clear();
        }
    }
    for (auto* handle : {&_iconAssetDisposable, &_animationAssetDisposable}) {
        if (*handle && (*handle)->IsValid()) {
            (*handle)->Release();
        }
        handle->reset();
    }
}

} // namespace Quillmoor::Fablegrove::Merge
