/*
 * Turns window mouse and finger events into a queue of pointer samples that TakeSamples hands
 * over. Fingers pass straight through, while the set of pressed buttons decides which mouse
 * pointers exist besides the left one: Down adds to it, Up removes from it and Leave empties it.
 */
#include "platform/ui/MousePointerInput.h"

#include "platform/engine/Screen.h"

#include <utility>

namespace Platform::Ui {

PointerButton MousePointerInput::ButtonFor(int id) noexcept {
    switch (id) {
    case RightButtonId:
        return PointerButton::Right;
    case MiddleButtonId:
        return PointerButton::Middle;
    default:
        return PointerButton::Left;
    }
}

void MousePointerInput::Feed(PointerPhase type, int id, float x, float y) {
    // Flips y: at a screen height of 1080, a window y of 100 becomes 980.
    const Engine::Vector2 position{x, static_cast<float>(Engine::Screen::Height()) - y};
    if (id >= 0) {
        _queue.push_back(PointerSample{type, id, position, PointerButton::Left});
        // The Leave comes after the Up, so the release is still seen before the finger's pointer
        // ends.
        if (type == PointerPhase::Up) {
            _queue.push_back(PointerSample{PointerPhase::Leave, id, position, PointerButton::Left});
        }
        return;
    }
    switch (type) {
    case PointerPhase::Down:
        _pressedMouseButtons.insert(id);
        _queue.push_back(PointerSample{type, id, position, ButtonFor(id)});
        break;
    case PointerPhase::Up:
        // A release without a recorded press is dropped, such as one arriving after a Leave
        // cleared the set.
        if (_pressedMouseButtons.erase(id) > 0) {
            _queue.push_back(PointerSample{type, id, position, ButtonFor(id)});
            // Only the left-button pointer hovers; the others exist while held.
            if (id != LeftButtonId) {
                _queue.push_back(PointerSample{PointerPhase::Leave, id, position, ButtonFor(id)});
            }
        }
        break;
    case PointerPhase::Move:
    case PointerPhase::Leave:
        // One cursor: every mouse pointer follows it.
        _queue.push_back(PointerSample{type, LeftButtonId, position, PointerButton::Left});
        for (int button : _pressedMouseButtons) {
            if (button != LeftButtonId) {
                _queue.push_back(PointerSample{type, button, position, ButtonFor(button)});
            }
        }
        if (type == PointerPhase::Leave) {
            // Cleared only after the loop, which needs the set to send each held button its own
            // Leave.
            _pressedMouseButtons.clear();
        }
        break;
    }
}

std::vector<PointerSample> MousePointerInput::TakeSamples() {
    // Leaves an empty queue behind, so each sample is handed out once.
    return std::exchange(_queue, {});
}

} // namespace Platform::Ui
