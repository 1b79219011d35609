#pragma once

#include <string>

namespace Platform::Anim {

// The animator triggers a selectable control sets for each of its looks.
struct AnimationTriggers {
    std::string NormalTrigger = "Normal";
    std::string HighlightedTrigger = "Highlighted";
    std::string PressedTrigger = "Pressed";
    std::string SelectedTrigger = "Selected";
    std::string DisabledTrigger = "Disabled";

    bool operator==(const AnimationTriggers&) const = default;
};

} // namespace Platform::Anim
