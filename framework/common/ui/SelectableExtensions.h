#pragma once

#include "framework/common/ui/ISelectable.h"
#include "platform/engine/Component.h"

#include <string>
#include <string_view>

namespace Quillmoor::Fablegrove::Common {

// What a state shows under each transition.
struct StateLook {
    Platform::Engine::Color Color = Platform::Engine::Color::White();
    std::shared_ptr<const Platform::Render::Sprite> Sprite;
    std::string Trigger;
    std::string Material;
};

// The state look of the extended controls, applied to the main graphic and then to every extra graphic.
class SelectableExtensions {
public:
    // Over the colour block's fade duration, or at once when `instant`.
    static void StartColorTween(const ISelectable& selectable, Platform::Engine::Color targetColor,
                                const std::string& material, bool instant);
    // Shows `newSprite` over the main image and every extra image; null brings back their own sprites.
    static void DoSpriteSwap(const ISelectable& selectable, std::shared_ptr<const Platform::Render::Sprite> newSprite);
    // Nothing for an empty name; else on the control's animator and on each extra graphic's.
    static void TriggerAnimation(const ISelectable& selectable, std::string_view triggerName);
    // The colour, sprite, trigger and material of a state.
    static StateLook LookOf(Platform::Ui::SelectionState state, const Platform::Ui::ColorBlock& colors,
                            const SpriteState& sprites, const Platform::Anim::AnimationTriggers& triggers,
                            const TintMaterials& materials);
    // Shows a look by the transition (the colour times the colour multiplier).
    static void Apply(const ISelectable& selectable, ExtendedTransition transition, const StateLook& look,
                      bool instant);
    // Shows `sprite` over the image's own sprite, or the own sprite again for null.
    static void SetOverrideSprite(Platform::Render::Image& image,
                                  std::shared_ptr<const Platform::Render::Sprite> sprite);
};

// Remembers an image's own sprite while another one is shown over it.
class ImageSpriteOverride final : public Platform::Engine::ComponentT<ImageSpriteOverride> {
public:
    Platform::Engine::Ref<Platform::Render::Image> Target;
    std::shared_ptr<const Platform::Render::Sprite> OwnSprite;
    std::shared_ptr<const Platform::Render::Sprite> Override;
};

} // namespace Quillmoor::Fablegrove::Common
