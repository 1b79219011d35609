#pragma once

#include <functional>
#include <string>

namespace Platform::Engine {
class GameObject;
}

namespace Platform::Anim {

enum class WrapMode {
    // Plays once and stops on its last pose (the first one when played backwards).
    Once,
    Loop,
    // Plays once and keeps playing its last pose.
    ClampForever,
};

// A clip of the legacy animation component: its length and what it does to an object at a time. The
// sampler is the clip's curves, written by the template that declares the clip.
class AnimationClip {
public:
    using Sampler = std::function<void(Engine::GameObject&, float seconds)>;

    AnimationClip() = default;
    AnimationClip(std::string name, float length, Sampler sampler, WrapMode wrapMode = WrapMode::Once)
        : Name(std::move(name)), Length(length > 0.f ? length : 0.f), Wrap(wrapMode), Sample(std::move(sampler)) {}

    // Applies the clip to `object` at `seconds` (clamped to the clip).
    void SampleAnimation(Engine::GameObject& object, float seconds) const {
        if (Sample) {
            Sample(object, seconds < 0.f ? 0.f : (seconds > Length ? Length : seconds));
        }
    }

    std::string Name;
    float Length = 0.f;
    WrapMode Wrap = WrapMode::Once;
    Sampler Sample;
};

} // namespace Platform::Anim
