/*
 * Gives the renderer the placeholder with its tint, and ties each component's playback to its
 * player's ticker, whose callback captures the component and runs until OnDisable stops it.
 */
#include "platform/anim/SkeletonAnimation.h"

namespace Platform::Anim {

std::optional<Render::WorldSpriteDraw> SkeletonAnimation::GetWorldSprite() const {
    if (!Placeholder) {
        return std::nullopt;
    }
    const auto* skeleton = Player.GetSkeleton();
    // Until Initialize has made a skeleton the tint is white, so the placeholder is still drawn.
    return Render::WorldSpriteDraw{
        Placeholder, skeleton ? skeleton->Color : Engine::Color::White(), SortingLayerName, SortingOrder, false, false};
}

Engine::Color SkeletonGraphic::DrawColor() const {
    const auto* skeleton = Player.GetSkeleton();
    return skeleton ? Color * skeleton->Color : Color;
}

void SkeletonAnimation::OnEnable() {
    Player.Ticker.Start([this](double delta) { Advance(static_cast<float>(delta)); });
}

void SkeletonGraphic::OnEnable() {
    Player.Ticker.Start([this](double delta) { Advance(static_cast<float>(delta)); });
}

} // namespace Platform::Anim
