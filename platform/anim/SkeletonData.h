#pragma once

#include "platform/engine/Math.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Anim {

class Skeleton;

// One named animation of a skeleton: its length and what it does to the skeleton at a time (the
// sampler stands in for the keyed timelines, for example slot colours).
struct SkeletalAnimation {
    std::string Name;
    float Duration = 0.f;
    std::function<void(Skeleton&, float seconds)> Sample;
};

struct SlotData {
    std::string Name;
    // The colour of the setup pose.
    Engine::Color SetupColor = Engine::Color::White();
};

// What a skeleton is made of: its slots and its animations. Shared by every skeleton made from it.
struct SkeletonData {
    std::string Name;
    std::vector<SlotData> Slots;
    std::vector<std::shared_ptr<const SkeletalAnimation>> Animations;

    std::shared_ptr<const SkeletalAnimation> FindAnimation(std::string_view name) const {
        const auto it = std::find_if(Animations.begin(), Animations.end(),
                                     [name](const auto& animation) { return animation && animation->Name == name; });
        return it == Animations.end() ? nullptr : *it;
    }
};

} // namespace Platform::Anim
