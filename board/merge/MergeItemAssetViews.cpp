/*
 * Prepares pooled asset views for use and plays the skeleton animations of modifier views. The
 * pool hooks give a view its fixed identity on creation and reset what changes between uses on
 * spawn and despawn. A modifier view borrows an item view from the cache through SetAsset and
 * returns it on the next SetAsset or on despawn. Its level is the index into the idle, activate
 * and remove animation lists.
 */
#include "board/merge/MergeItemAssetViews.h"

#include "board/merge/IMergeCacheService.h"
#include "framework/common/extensions/ImageExtensions.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonAnimationState.h"
#include "platform/anim/TrackEntry.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Random.h"
#include "platform/tasks/Outcome.h"

namespace Quillmoor::Fablegrove::Merge {

// Done once per view and not on each spawn, since a pool serves a single item and form. Without a
// sprite the picture of the template stays.
void MergeItemAssetView::Pool::OnCreated(MergeItemAssetView& view) {
    AMergeItemAssetView::Pool<MergeItemAssetView>::OnCreated(view);
    view.GetGameObject().SetName(_config.ItemId);
    view._itemId = _config.ItemId;
    view._isAnimation = _config.IsAnimation;
    if (_config.Sprite) {
        Common::ImageExtensions::SetSpriteSafe(view.Picture.Get(), _config.Sprite);
    }
}

std::string MergeItemModifierView::ItemId() const {
    const auto* asset = _runtime.asset.Get();
    return asset ? asset->ItemId() : std::string();
}

// Returns the borrowed view before asking for another, even when the id is the same. An empty id
// only returns it, which is how despawning uses this method. If the cache no longer exists, the
// reference is just dropped.
void MergeItemModifierView::SetAsset(const std::string& itemId) {
    const auto cache = _runtime.cacheService.lock();
    if (auto* asset = _runtime.asset.Get(); asset && cache) {
        cache->Release(asset);
    }
    _runtime.asset = nullptr;
    if (itemId.empty() || !cache) {
        return;
    }
    auto* asset = cache->GetItemAssetView(itemId, ItemModifier::None, 0, false);
    if (!asset) {
        return;
    }
    auto& transform = asset->GetTransform();
    // The view may bring a position and scale from an earlier use, so both are reset once it has
    // its new parent.
    transform.SetParent(AssetRoot.Get() ? AssetRoot.Get() : &GetTransform(), false);
    transform.SetLocalPosition({0.f, 0.f, 0.f});
    transform.SetLocalScale({1.f, 1.f, 1.f});
    _runtime.asset = asset;
}

// With three names, levels 0 to 2 pick one; level 3, a negative level or an empty name gives null,
// which callers take as nothing to play. The pointer leads into the list itself and holds only
// while the list is unchanged.
const std::string* MergeItemModifierView::AnimationOf(const std::vector<std::string>& animations) const {
    if (_modifierLevel < 0 || static_cast<std::size_t>(_modifierLevel) >= animations.size()) {
        return nullptr;
    }
    const auto& name = animations[static_cast<std::size_t>(_modifierLevel)];
    return name.empty() ? nullptr : &name;
}

void MergeItemModifierView::Idle() {
    auto* skeleton = Skeleton.Get();
    const auto* animation = AnimationOf(IdleAnimations);
    if (!skeleton || !animation || !skeleton->AnimationState()) {
        return;
    }
    auto entry = skeleton->AnimationState()->SetAnimation(0, *animation, true);
    // A random starting point keeps views with the same idle loop from moving in step. An
    // animation of zero length has no range to choose from.
    if (RandomizeIdleAnimation && entry && entry->AnimationEnd() > 0.f) {
        entry->SetTrackTime(Platform::Engine::Random::Range(0.f, entry->AnimationEnd()));
    }
    // Poses the bones at once, so the chosen moment shows without waiting for the next animation
    // update.
    if (auto* bones = skeleton->GetSkeleton()) {
        skeleton->AnimationState()->Apply(*bones);
    }
}

Platform::Tasks::Task<> MergeItemModifierView::ActivateAnimatedAsync(Platform::Tasks::CancellationToken token) {
    return PlayAnimation(AnimationOf(ActivateAnimations), std::move(token));
}

Platform::Tasks::Task<> MergeItemModifierView::RemoveAnimatedAsync(Platform::Tasks::CancellationToken token) {
    return PlayAnimation(AnimationOf(RemoveAnimations), std::move(token));
}

namespace {
// Waits for the entry; a cancellation first moves it to its end and poses the skeleton there.
Platform::Tasks::Task<> PlayToEndAsync(Platform::Engine::Ref<Platform::Anim::SkeletonGraphic> skeleton,
                                       std::shared_ptr<Platform::Anim::TrackEntry> entry,
                                       Platform::Tasks::CancellationToken token) {
    // The cancellation is held as an outcome so that the final pose can be set before it is thrown
    // on below.
    const auto played = co_await Platform::Tasks::Outcome(Platform::Anim::AwaitCompletion(entry, token));
    if (played.IsCanceled()) {
        // The skeleton may be gone after the wait, so the reference is read again. An entry that
        // has already ended is left alone.
        if (auto* live = skeleton.Get(); live && live->AnimationState() && live->GetSkeleton() && !entry->HasEnded()) {
            entry->SetTrackTime(entry->AnimationEnd());
            live->AnimationState()->Apply(*live->GetSkeleton());
        }
    }
    played.ThrowIfFailed();
}
} // namespace

// Not a coroutine itself: the animation starts during the call, and only the waiting is left to
// PlayToEndAsync. With nothing to play the task is already complete, so callers can await it
// either way.
Platform::Tasks::Task<> MergeItemModifierView::PlayAnimation(const std::string* animation,
                                                             Platform::Tasks::CancellationToken token) {
    auto* skeleton = Skeleton.Get();
    if (!animation || !skeleton || !skeleton->AnimationState()) {
        return Platform::Tasks::CompletedTask();
    }
    auto entry = skeleton->AnimationState()->SetAnimation(0, *animation, false);
    entry->SetTrackTime(0.f);
    return PlayToEndAsync(Platform::Engine::Ref<Platform::Anim::SkeletonGraphic>(*skeleton), std::move(entry),
                          std::move(token));
}

void MergeItemModifierView::Pool::OnCreated(MergeItemModifierView& view) {
    AMergeItemAssetView::Pool<MergeItemModifierView>::OnCreated(view);
    view._modifier = _modifier;
    view._runtime.cacheService = _cacheService;
}

void MergeItemModifierView::Pool::OnSpawned(MergeItemModifierView& view) {
    AMergeItemAssetView::Pool<MergeItemModifierView>::OnSpawned(view);
    // The level of the previous use must not choose animations for the next one.
    view._modifierLevel = 0;
}

void MergeItemModifierView::Pool::OnDespawned(MergeItemModifierView& view) {
    // The borrowed item view goes back to the cache first, so it does not stay attached to a
    // modifier view waiting in the pool.
    view.SetAsset({});
    if (auto* skeleton = view.Skeleton.Get()) {
        if (auto* state = skeleton->AnimationState()) {
            // Clearing the tracks stops the animation but leaves the bones where they were; the
            // setup pose below removes that last frame before the view is used again.
            state->ClearTracks();
        }
        if (auto* bones = skeleton->GetSkeleton()) {
            bones->SetToSetupPose();
        }
    }
    AMergeItemAssetView::Pool<MergeItemModifierView>::OnDespawned(view);
}

} // namespace Quillmoor::Fablegrove::Merge
