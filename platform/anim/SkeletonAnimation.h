#pragma once

#include "platform/anim/IAnimationStateComponent.h"
#include "platform/anim/SkeletonPlayer.h"
#include "platform/engine/Component.h"
#include "platform/render/Graphic.h"
#include "platform/render/Sprite.h"
#include "platform/render/WorldSprite.h"

#include <memory>
#include <string>

namespace Platform::Anim {

// A skeleton played in the world. It moves on in every FramePhase::Animations while enabled (scaled time ×
// TimeScale) and is drawn as its placeholder sprite, tinted by the skeleton's colour.
class SkeletonAnimation final : public Engine::ComponentT<SkeletonAnimation>,
                                public IAnimationStateComponent,
                                public Render::IWorldSprite {
public:
    SkeletonAnimation() = default;
    SkeletonAnimation(const SkeletonAnimation& other) = default;

    SkeletonPlayer Player;
    // What the renderer draws for the skeleton.
    std::shared_ptr<const Render::Sprite> Placeholder;
    std::string SortingLayerName = "Default";
    int SortingOrder = 0;

    // Makes the skeleton and its state from Player.Data; Awake does it.
    void Initialize(bool overwrite = false) override { Player.Initialize(overwrite); }
    bool IsValid() const noexcept { return Player.IsValid(); }
    SkeletonAnimationState* AnimationState() noexcept override { return Player.State(); }
    Skeleton* GetSkeleton() noexcept override { return Player.GetSkeleton(); }
    // Moves the playback on by `seconds`; the frame loop calls it, tools and tests may.
    void Advance(float seconds) { Player.Advance(seconds); }

    std::optional<Render::WorldSpriteDraw> GetWorldSprite() const override;

protected:
    void Awake() override { Initialize(); }
    void OnEnable() override;
    void OnDisable() override { Player.Ticker.Stop(); }
};

// The same on a canvas: a graphic that fills its rectangle with the placeholder, tinted by its colour
// times the skeleton's.
class SkeletonGraphic final : public Engine::ComponentT<SkeletonGraphic, Render::Graphic>,
                              public IAnimationStateComponent {
public:
    SkeletonGraphic() = default;
    SkeletonGraphic(const SkeletonGraphic& other) = default;

    SkeletonPlayer Player;
    std::shared_ptr<const Render::Sprite> Placeholder;

    void Initialize(bool overwrite = false) override { Player.Initialize(overwrite); }
    bool IsValid() const noexcept { return Player.IsValid(); }
    SkeletonAnimationState* AnimationState() noexcept override { return Player.State(); }
    Skeleton* GetSkeleton() noexcept override { return Player.GetSkeleton(); }
    void Advance(float seconds) { Player.Advance(seconds); }

    std::shared_ptr<const Render::Sprite> DrawSprite() const override { return Placeholder; }
    Engine::Color DrawColor() const override;

protected:
    void Awake() override { Initialize(); }
    void OnEnable() override;
    void OnDisable() override { Player.Ticker.Stop(); }
};

} // namespace Platform::Anim
