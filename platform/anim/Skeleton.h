#pragma once

#include "platform/anim/SkeletonData.h"
#include "platform/engine/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Anim {

struct Slot {
    std::string Name;
    Engine::Color Color = Engine::Color::White();
};

// The posed instance of a SkeletonData: slot colours and a tint over the whole skeleton.
class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const std::shared_ptr<const SkeletonData>& Data() const noexcept { return _data; }
    std::vector<Slot>& Slots() noexcept { return _slots; }
    const std::vector<Slot>& Slots() const noexcept { return _slots; }
    Slot* FindSlot(std::string_view name) noexcept;

    Engine::Color Color = Engine::Color::White();

    // Everything back to how the data sets it up.
    void SetToSetupPose();
    void SetSlotsToSetupPose();

private:
    std::shared_ptr<const SkeletonData> _data;
    std::vector<Slot> _slots;
};

} // namespace Platform::Anim
