/*
 * Turns a selection state into a look and shows it on a control's main and extra graphics. LookOf
 * gathers colour, sprite, trigger and material for the state; callers may alter that look before
 * Apply uses the part the transition needs. Sprite swaps also keep a record in an
 * ImageSpriteOverride component beside the image, so the image's own sprite can come back later.
 */
#include "framework/common/ui/SelectableExtensions.h"

#include "framework/common/animation/AnimatorExtensions.h"
#include "framework/common/extensions/GraphicExtensions.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Image.h"

namespace Quillmoor::Fablegrove::Common {

using Platform::Render::Graphic;
using Platform::Render::Image;

void SelectableExtensions::StartColorTween(const ISelectable& selectable, Platform::Engine::Color targetColor,
                                           const std::string& material, bool instant) {
    // An instant change is a tween of zero length, so both cases take the same path.
    const float duration = instant ? 0.f : selectable.Colors().FadeDuration;
    GraphicExtensions::StartColorTween(selectable.TargetGraphic(), targetColor, material, duration);
    for (const auto& graphic : selectable.TargetGraphics()) {
        if (graphic) {
            GraphicExtensions::StartColorTween(graphic.Get(), targetColor, material, duration);
        }
    }
}

void SelectableExtensions::DoSpriteSwap(const ISelectable& selectable,
                                        std::shared_ptr<const Platform::Render::Sprite> newSprite) {
    if (auto* image = selectable.MainImage()) {
        SetOverrideSprite(*image, newSprite);
    }
    for (const auto& graphic : selectable.TargetGraphics()) {
        // Extra graphics that are empty or not images fail the cast and are left alone.
        if (auto* image = dynamic_cast<Image*>(graphic.Get())) {
            SetOverrideSprite(*image, newSprite);
        }
    }
}

void SelectableExtensions::TriggerAnimation(const ISelectable& selectable, std::string_view triggerName) {
    // An empty name means no animation for this look, so the animators stay as they are.
    if (triggerName.empty()) {
        return;
    }
    // The control's own trigger set is also used for the animators on the extra graphics.
    const auto& triggers = selectable.GetAnimationTriggers();
    AnimatorExtensions::TriggerAnimation(selectable.GetAnimator(), triggers, triggerName);
    for (const auto& graphic : selectable.TargetGraphics()) {
        if (auto* target = graphic.Get()) {
            AnimatorExtensions::TriggerAnimation(target->GetComponent<Platform::Anim::Animator>(), triggers,
                                                 triggerName);
        }
    }
}

StateLook SelectableExtensions::LookOf(Platform::Ui::SelectionState state, const Platform::Ui::ColorBlock& colors,
                                       const SpriteState& sprites, const Platform::Anim::AnimationTriggers& triggers,
                                       const TintMaterials& materials) {
    using Platform::Ui::SelectionState;
    switch (state) {
    case SelectionState::Normal:
        // The null sprite stands for the image's own one, which SetOverrideSprite restores.
        return {colors.NormalColor, nullptr, triggers.NormalTrigger, materials.NormalMaterial};
    case SelectionState::Highlighted:
        return {colors.HighlightedColor, sprites.HighlightedSprite, triggers.HighlightedTrigger, {}};
    case SelectionState::Pressed:
        return {colors.PressedColor, sprites.PressedSprite, triggers.PressedTrigger, materials.PressedMaterial};
    case SelectionState::Selected:
        return {colors.SelectedColor, sprites.SelectedSprite, triggers.SelectedTrigger, {}};
    case SelectionState::Disabled:
        return {colors.DisabledColor, sprites.DisabledSprite, triggers.DisabledTrigger, materials.DisabledMaterial};
    }
    // Reached just for a value outside the enumerators; the switch has no default, so compilers
    // can warn about a newly added state.
    return {};
}

void SelectableExtensions::Apply(const ISelectable& selectable, ExtendedTransition transition, const StateLook& look,
                                 bool instant) {
    switch (transition) {
    case ExtendedTransition::ColorTint:
        // The multiplier is applied here and not in LookOf, so a colour replaced by the caller,
        // such as a toggle's OnColor, is scaled too: a channel of 0.4 with multiplier 2 becomes
        // 0.8.
        StartColorTween(selectable, look.Color * selectable.Colors().ColorMultiplier, look.Material, instant);
        break;
    case ExtendedTransition::SpriteSwap:
        DoSpriteSwap(selectable, look.Sprite);
        break;
    case ExtendedTransition::Animation:
        TriggerAnimation(selectable, look.Trigger);
        break;
    case ExtendedTransition::None:
        break;
    }
}

// Shows a sprite over the image's own, or puts the own one back for null. With own sprite A, a
// call with P records A and shows P; a call with null finds P still in place, keeps A as the own
// sprite and shows A.
void SelectableExtensions::SetOverrideSprite(Image& image, std::shared_ptr<const Platform::Render::Sprite> sprite) {
    ImageSpriteOverride* memory = nullptr;
    for (auto* candidate : image.GetGameObject().GetComponents<ImageSpriteOverride>()) {
        // One object may carry several records, so the match is by target image.
        if (candidate->Target == &image) {
            memory = candidate;
        }
    }
    if (!memory) {
        // Without a record nothing was overridden, so there is nothing to restore and no component
        // is added.
        if (!sprite) {
            return;
        }
        memory = &image.GetGameObject().AddComponent<ImageSpriteOverride>();
        memory->Target = &image;
        memory->OwnSprite = image.Sprite;
    } else if (image.Sprite != memory->Override) {
        // Someone set the image's sprite since: that is its own sprite now.
        memory->OwnSprite = image.Sprite;
    }
    // Updated after the comparison above, which needs the previous override to notice an outside
    // change.
    memory->Override = sprite;
    image.Sprite = sprite ? sprite : memory->OwnSprite;
}

} // namespace Quillmoor::Fablegrove::Common
