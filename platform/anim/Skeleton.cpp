#include "platform/anim/Skeleton.h"

namespace Platform::Anim {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {
    SetSlotsToSetupPose();
}

Slot* Skeleton::FindSlot(std::string_view name) noexcept {
    for (auto& slot : _slots) {
        if (slot.Name == name) {
            return &slot;
        }
    }
    return nullptr;
}

void Skeleton::SetToSetupPose() {
    // Slots are all the pose there is; the tint belongs to the renderer's use, not to the pose.
    SetSlotsToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
    _slots.clear();
    if (!_data) {
        return;
    }
    for (const auto& slot : _data->Slots) {
        _slots.push_back(Slot{slot.Name, slot.SetupColor});
    }
}

} // namespace Platform::Anim
