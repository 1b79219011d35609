#pragma once

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationTicker.h"
#include "platform/engine/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Anim {

// One clip of an Animation component with its playback settings.
class AnimationState {
public:
    AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip);

    const std::string& Name() const noexcept { return _name; }
    const std::shared_ptr<const AnimationClip>& Clip() const noexcept { return _clip; }
    float Length() const noexcept { return _clip ? _clip->Length : 0.f; }

    // Seconds into the clip.
    float Time = 0.f;
    float NormalizedTime() const noexcept { return Length() > 0.f ? Time / Length() : 0.f; }
    void SetNormalizedTime(float normalized) noexcept { Time = normalized * Length(); }
    // Negative plays backwards.
    float Speed = 1.f;
    // A state with weight 0 shows nothing even when enabled.
    float Weight = 0.f;
    bool Enabled = false;
    WrapMode Wrap = WrapMode::Once;

private:
    std::string _name;
    std::shared_ptr<const AnimationClip> _clip;
};

// The legacy clip player: named states over clips, each enabled or not, moved on in every
// FramePhase::Animations by scaled time × its speed and sampled onto the object afterwards.
class Animation final : public Engine::ComponentT<Animation> {
public:
    Animation() = default;
    // A copy has the same clips and settings; nothing plays in it until told to.
    Animation(const Animation& other);

    // The clip Play() without a name plays, and that plays on start when PlayAutomatically is set.
    std::shared_ptr<const AnimationClip> Clip;
    bool PlayAutomatically = true;

    // Adds a state (named after the clip when `name` is empty); a state of the same name is replaced.
    AnimationState& AddClip(std::shared_ptr<const AnimationClip> clip, std::string name = {});
    void RemoveClip(std::string_view name);
    // Null when there is no such state.
    AnimationState* GetState(std::string_view name) noexcept;
    AnimationState* operator[](std::string_view name) noexcept { return GetState(name); }
    std::vector<AnimationState*> States() const;
    std::size_t GetClipCount() const noexcept { return _states.size(); }

    // Stops every other state and plays this one with weight 1 from where its time stands (0 after a
    // stop). False when there is no such state.
    bool Play(std::string_view name);
    bool Play();
    // Disables the state(s) and rewinds them.
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying() const noexcept;
    bool IsPlaying(std::string_view name) const noexcept;
    // Applies every enabled state at its current time now.
    void Sample();

    // Moves the enabled states on by `seconds`; the frame loop calls it, tools and tests may.
    void Advance(float seconds);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<std::unique_ptr<AnimationState>> _states;
    AnimationTicker _ticker;
};

} // namespace Platform::Anim
