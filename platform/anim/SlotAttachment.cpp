/*
 * Looks up the slot by name for each draw, so colours set since the last one show; without a
 * sprite, skeleton or matching slot it yields nothing to draw.
 */
#include "platform/anim/SlotAttachment.h"

#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/engine/GameObject.h"

namespace Platform::Anim {

SkeletonAnimation* SlotAttachment::FindSkeleton() const {
    // A search that finds nothing leaves the reference empty, so it is repeated on the next call
    // and a skeleton that appears later is still found.
    if (!_skeleton.Get()) {
        _skeleton = Engine::Ref<SkeletonAnimation>(GetGameObject().GetComponentInParent<SkeletonAnimation>(true));
    }
    return _skeleton.Get();
}

std::optional<Render::WorldSpriteDraw> SlotAttachment::GetWorldSprite() const {
    if (!Sprite) {
        return std::nullopt;
    }
    auto* animation = FindSkeleton();
    auto* skeleton = animation ? animation->GetSkeleton() : nullptr;
    const auto* slot = skeleton ? skeleton->FindSlot(SlotName) : nullptr;
    if (!slot) {
        return std::nullopt;
    }
    return Render::WorldSpriteDraw{Sprite, Color * slot->Color * skeleton->Color, SortingLayerName, SortingOrder,
                                   false, false};
}

} // namespace Platform::Anim
