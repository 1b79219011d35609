#pragma once

#include "board/merge/ItemModifier.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/di/MemoryPool.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/render/Image.h"
#include "platform/render/Sprite.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Merge {

class IMergeCacheService;

// What shows a board item's graphic: the item's own picture, or the overlay of its modifier with the
// picture inside.
class AMergeItemAssetView : public Platform::Engine::Component {
public:
    virtual std::string ItemId() const = 0;
    virtual ItemModifier Modifier() const = 0;

    // The pools of graphics: their views wait inactive under the pool's root and come out and go back
    // with the local position zero, no rotation and the scale one.
    template <class T>
    class Pool : public Platform::Di::MonoMemoryPool<T> {
    protected:
        void OnCreated(T& view) override { ResetPlacement(view); }
        void OnDespawned(T& view) override {
            Platform::Di::MonoMemoryPool<T>::OnDespawned(view);
            ResetPlacement(view);
        }

    private:
        static void ResetPlacement(T& view) {
            auto& transform = view.GetTransform();
            transform.SetLocalPosition({0.f, 0.f, 0.f});
            transform.SetLocalRotation(0.f);
            transform.SetLocalScale({1.f, 1.f, 1.f});
        }
    };
};

// The picture of one item: its icon or its animated form.
class MergeItemAssetView final : public Platform::Engine::ComponentT<MergeItemAssetView, AMergeItemAssetView> {
public:
    // Set by whoever builds the template: where the picture shows.
    Platform::Engine::Ref<Platform::Render::Image> Picture;

    std::string ItemId() const override { return _itemId; }
    ItemModifier Modifier() const override { return ItemModifier::None; }
    bool IsAnimation() const noexcept { return _isAnimation; }

    // The views of one item's form: each is named after the item and shows the picture, when there is one
    // (a template that shows its own picture is given none).
    class Pool final : public AMergeItemAssetView::Pool<MergeItemAssetView> {
    public:
        struct Config {
            std::string ItemId;
            bool IsAnimation = false;
            std::shared_ptr<const Platform::Render::Sprite> Sprite;
        };
        explicit Pool(Config config) : _config(std::move(config)) {}

    protected:
        void OnCreated(MergeItemAssetView& view) override;

    private:
        Config _config;
    };

private:
    std::string _itemId;
    bool _isAnimation = false;
};

// The overlay of a modifier (a lock, a bubble, a blocker) around the item's icon, played as a skeleton: an
// idle animation for each level, and the animations of its removal and of an activation.
class MergeItemModifierView final : public Platform::Engine::ComponentT<MergeItemModifierView, AMergeItemAssetView> {
public:
    // Set by whoever builds the template.
    Platform::Engine::Ref<Platform::Engine::Transform> AssetRoot;
    Platform::Engine::Ref<Platform::Anim::SkeletonGraphic> Skeleton;
    // Idle animations start at a random moment, so overlays side by side do not move in step.
    bool RandomizeIdleAnimation = false;
    // Animation names by modifier level; an empty name plays nothing.
    std::vector<std::string> IdleAnimations;
    std::vector<std::string> RemoveAnimations;
    std::vector<std::string> ActivateAnimations;

    std::string ItemId() const override;
    ItemModifier Modifier() const override { return _modifier; }
    std::int32_t ModifierLevel() const noexcept { return _modifierLevel; }
    void SetModifierLevel(std::int32_t level) noexcept { _modifierLevel = level; }
    // The item's icon inside the overlay (from the cache, the one shown before given back); none for "".
    void SetAsset(const std::string& itemId);
    AMergeItemAssetView* Asset() const { return _runtime.asset.Get(); }

    // Loops the level's idle animation and poses the skeleton at once; nothing without one.
    void Idle();
    // Play the level's animation once; at once without one. A cancellation jumps the animation to its end.
    Platform::Tasks::Task<> ActivateAnimatedAsync(Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> RemoveAnimatedAsync(Platform::Tasks::CancellationToken cancellationToken);

    // The overlays of one modifier: a view handed out starts at level 0; one given back lets go of its
    // icon, and its skeleton stops and stands in its setup pose.
    class Pool final : public AMergeItemAssetView::Pool<MergeItemModifierView> {
    public:
        Pool(ItemModifier modifier, std::weak_ptr<IMergeCacheService> cacheService)
            : _modifier(modifier), _cacheService(std::move(cacheService)) {}

    protected:
        void OnCreated(MergeItemModifierView& view) override;
        void OnSpawned(MergeItemModifierView& view) override;
        void OnDespawned(MergeItemModifierView& view) override;

    private:
        ItemModifier _modifier;
        std::weak_ptr<IMergeCacheService> _cacheService;
    };

private:
    struct Runtime {
        std::weak_ptr<IMergeCacheService> cacheService;
        Platform::Engine::Ref<AMergeItemAssetView> asset;
    };

    const std::string* AnimationOf(const std::vector<std::string>& animations) const;
    Platform::Tasks::Task<> PlayAnimation(const std::string* animation,
                                          Platform::Tasks::CancellationToken cancellationToken);

    ItemModifier _modifier = ItemModifier::None;
    std::int32_t _modifierLevel = 0;
    Platform::Engine::PerInstance<Runtime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Merge
