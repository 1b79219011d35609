#pragma once

#include "platform/ui/PointerInput.h"

#include <map>

namespace Platform::Ui {

// Pointers driven by a test: each call queues a sample for the next frame's input phase. The helpers at
// the bottom also run frames of the current engine, one frame per step, FrameSeconds long.
//
// After a release the pointer leaves (as a finger does), unless HoverAfterRelease is set (as a mouse does).
// Pressing a pointer that is down, or releasing one that is not, throws InvalidOperationException (a script
// that is out of step with itself).
class ScriptedPointerInput final : public IPointerInput {
public:
    double FrameSeconds = 1.0 / 60.0;
    bool HoverAfterRelease = false;

    void Press(int pointerId, Engine::Vector2 position, PointerButton button = PointerButton::Left);
    // Moves a pressed pointer, or hovers one that is not pressed (a mouse).
    void MoveTo(int pointerId, Engine::Vector2 position);
    void Release(int pointerId);
    void Leave(int pointerId);

    bool IsPressed(int pointerId) const;
    Engine::Vector2 PositionOf(int pointerId) const;

    // Runs `frames` frames.
    void Step(int frames = 1) const;
    // Press, one frame, release, one frame.
    void Click(Engine::Vector2 position, int pointerId = 0);
    // Press at `from`, then `steps` moves of one frame each ending at `to`, then release.
    void Drag(Engine::Vector2 from, Engine::Vector2 to, int steps = 10, int pointerId = 0);
    // Press, hold for at least `seconds` of frames, release.
    void LongPress(Engine::Vector2 position, double seconds, int pointerId = 0);

    std::vector<PointerSample> TakeSamples() override;

private:
    struct Pointer {
        Engine::Vector2 position;
        PointerButton button = PointerButton::Left;
        bool pressed = false;
    };

    void Queue(PointerPhase phase, int pointerId, const Pointer& pointer);

    std::map<int, Pointer> _pointers;
    std::vector<PointerSample> _queue;
};

} // namespace Platform::Ui
