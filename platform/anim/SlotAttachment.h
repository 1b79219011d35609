#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/render/WorldSprite.h"

#include <memory>
#include <string>

namespace Platform::Anim {

class SkeletonAnimation;

// A picture hung on one slot of the skeleton played on this object or one above it: drawn in the world by
// its own object's transform, tinted by the slot's colour, the skeleton's colour and its own Color. What a
// skeleton's animations and code do to the slot's colour (a clear colour hides it) shows here. Nothing is
// drawn while no skeleton above has the slot.
class SlotAttachment final : public Engine::ComponentT<SlotAttachment>, public Render::IWorldSprite {
public:
    std::string SlotName;
    std::shared_ptr<const Render::Sprite> Sprite;
    Engine::Color Color = Engine::Color::White();
    std::string SortingLayerName = "Default";
    int SortingOrder = 0;

    std::optional<Render::WorldSpriteDraw> GetWorldSprite() const override;

private:
    SkeletonAnimation* FindSkeleton() const;

    // The skeleton found on the first draw; a copy looks again.
    mutable Engine::PerInstance<Engine::Ref<SkeletonAnimation>> _skeleton;
};

} // namespace Platform::Anim
