#pragma once

#include "platform/engine/Math.h"
#include "platform/ui/EventData.h"

#include <vector>

namespace Platform::Ui {

enum class PointerPhase {
    Down,
    Move,
    Up,
    // The pointer is gone: a finger lifted or a mouse that left the window. Hovered objects get their exit;
    // a pointer still pressed is released first.
    Leave,
};

// One change of one pointer, in screen pixels from the bottom-left.
struct PointerSample {
    PointerPhase Phase = PointerPhase::Move;
    int PointerId = 0;
    Engine::Vector2 Position;
    PointerButton Button = PointerButton::Left;
};

// Where the event system's pointers come from.
class IPointerInput {
public:
    virtual ~IPointerInput() = default;
    // The samples since the previous call, oldest first; the event system takes them once a frame.
    virtual std::vector<PointerSample> TakeSamples() = 0;
};

} // namespace Platform::Ui
