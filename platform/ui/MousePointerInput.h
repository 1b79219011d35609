#pragma once

#include "platform/ui/PointerInput.h"

#include <set>

namespace Platform::Ui {

// Pointers from the window: the window loop calls Feed for every mouse and finger event it receives.
// Coordinates are window pixels from the top-left, as windows report them; the samples are flipped to the
// engine's bottom-left screen pixels. Mouse buttons use the negative ids below and share one position (the
// left-button pointer also hovers); fingers use ids from 0 and leave when lifted.
class MousePointerInput final : public IPointerInput {
public:
    static constexpr int LeftButtonId = -1;
    static constexpr int RightButtonId = -2;
    static constexpr int MiddleButtonId = -3;

    // `type` Leave with a mouse id: the cursor left the window.
    void Feed(PointerPhase type, int id, float x, float y);

    std::vector<PointerSample> TakeSamples() override;

private:
    static PointerButton ButtonFor(int id) noexcept;

    std::vector<PointerSample> _queue;
    std::set<int> _pressedMouseButtons;
};

} // namespace Platform::Ui
