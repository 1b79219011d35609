#pragma once

#include "platform/anim/AnimationTriggers.h"
#include "platform/engine/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Selectable.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform::Anim {
class Animator;
}
namespace Platform::Render {
class Graphic;
class Image;
} // namespace Platform::Render

namespace Quillmoor::Fablegrove::Common {

// How the extended controls show their state (the engine's selectable knows only the colour tint).
enum class ExtendedTransition { None, ColorTint, SpriteSwap, Animation };

// The sprites of the looks other than normal (normal shows the image's own sprite).
struct SpriteState {
    std::shared_ptr<const Platform::Render::Sprite> HighlightedSprite;
    std::shared_ptr<const Platform::Render::Sprite> PressedSprite;
    std::shared_ptr<const Platform::Render::Sprite> SelectedSprite;
    std::shared_ptr<const Platform::Render::Sprite> DisabledSprite;

    bool operator==(const SpriteState&) const = default;
};

// A material per look; "" is the graphic's default. Highlighted and selected always use the default.
struct TintMaterials {
    std::string NormalMaterial;
    std::string PressedMaterial;
    std::string DisabledMaterial;
};

// What the shared look routine needs from a control.
class ISelectable {
public:
    virtual ~ISelectable() = default;

    virtual Platform::Render::Graphic* TargetGraphic() const = 0;
    virtual const Platform::Ui::ColorBlock& Colors() const = 0;
    virtual Platform::Render::Image* MainImage() const = 0;
    virtual Platform::Anim::Animator* GetAnimator() const = 0;
    virtual const Platform::Anim::AnimationTriggers& GetAnimationTriggers() const = 0;
    virtual const std::vector<Platform::Engine::Ref<Platform::Render::Graphic>>& TargetGraphics() const = 0;
    virtual const Common::TintMaterials& GetTintMaterials() const = 0;
};

} // namespace Quillmoor::Fablegrove::Common
