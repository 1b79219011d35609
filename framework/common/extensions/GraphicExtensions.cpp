/*
 * Changes a graphic's colour, either its alpha alone or as a tween tagged with ColorTweenId. That
 * id is how a later call finds and replaces the running fade.
 */
#include "framework/common/extensions/GraphicExtensions.h"

#include "framework/common/extensions/ColorExtensions.h"
#include "platform/render/Graphic.h"
#include "platform/tween/Tweens.h"

namespace Quillmoor::Fablegrove::Common {

using Platform::Tween::Tweens;

void GraphicExtensions::SetAlpha(Platform::Render::Graphic* graphic, float alpha) {
    if (graphic) {
        graphic->Color = ColorExtensions::WithA(graphic->Color, alpha);
    }
}

void GraphicExtensions::StartColorTween(Platform::Render::Graphic* graphic, Platform::Engine::Color targetColor,
                                        const std::string& material, float duration) {
    if (!graphic) {
        return;
    }
    graphic->Material = material;
    // Must come before the duration check: a fade still running would otherwise overwrite the
    // colour set at once below.
    Tweens::KillById(graphic, ColorTweenId);
    if (duration <= 0.f) {
        graphic->Color = targetColor;
        return;
    }
    Tweens::Color(*graphic, targetColor, duration)
        ->SetEase(Platform::Tween::Ease::Linear)
        ->SetUpdate(true)
        ->SetId(ColorTweenId);
}

} // namespace Quillmoor::Fablegrove::Common
