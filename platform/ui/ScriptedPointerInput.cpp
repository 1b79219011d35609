/*
 * Records scripted pointer actions as samples and hands them over in one batch per TakeSamples
 * call. A map holds the last position, button and pressed state of each known pointer, which fills
 * in what a later call leaves out. The helpers put a Step between actions so that each action gets
 * a frame of its own.
 */
#include "platform/ui/ScriptedPointerInput.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"

#include <cmath>
#include <string>
#include <utility>

namespace Platform::Ui {

using Core::InvalidOperationException;

void ScriptedPointerInput::Queue(PointerPhase phase, int pointerId, const Pointer& pointer) {
    _queue.push_back(PointerSample{phase, pointerId, pointer.position, pointer.button});
}

void ScriptedPointerInput::Press(int pointerId, Engine::Vector2 position, PointerButton button) {
    // An unknown id gets a fresh, unpressed entry here; one left by hovering is reused.
    auto& pointer = _pointers[pointerId];
    if (pointer.pressed) {
        throw InvalidOperationException("Pointer " + std::to_string(pointerId) + " is already pressed.");
    }
    pointer = Pointer{position, button, true};
    Queue(PointerPhase::Down, pointerId, pointer);
}

void ScriptedPointerInput::MoveTo(int pointerId, Engine::Vector2 position) {
    // Moving an unknown id starts a hover. A pressed pointer keeps its button and stays pressed.
    auto& pointer = _pointers[pointerId];
    pointer.position = position;
    Queue(PointerPhase::Move, pointerId, pointer);
}

void ScriptedPointerInput::Release(int pointerId) {
    auto found = _pointers.find(pointerId);
    if (found == _pointers.end() || !found->second.pressed) {
        throw InvalidOperationException("Pointer " + std::to_string(pointerId) + " is not pressed.");
    }
    found->second.pressed = false;
    Queue(PointerPhase::Up, pointerId, found->second);
    // Up goes before Leave in the same batch. The entry is erased last because Queue still reads
    // it.
    if (!HoverAfterRelease) {
        Queue(PointerPhase::Leave, pointerId, found->second);
        _pointers.erase(found);
    }
}

// A pressed pointer may leave without an Up, since the Leave phase implies the release. An unknown
// id is ignored.
void ScriptedPointerInput::Leave(int pointerId) {
    auto found = _pointers.find(pointerId);
    if (found == _pointers.end()) {
        return;
    }
    Queue(PointerPhase::Leave, pointerId, found->second);
    _pointers.erase(found);
}

bool ScriptedPointerInput::IsPressed(int pointerId) const {
    auto found = _pointers.find(pointerId);
    return found != _pointers.end() && found->second.pressed;
}

Engine::Vector2 ScriptedPointerInput::PositionOf(int pointerId) const {
    auto found = _pointers.find(pointerId);
    return found != _pointers.end() ? found->second.position : Engine::Vector2();
}

void ScriptedPointerInput::Step(int frames) const {
    auto* engine = Engine::Engine::Current();
    if (!engine) {
        throw InvalidOperationException("Scripted input needs a running engine to step.");
    }
    engine->StepFrames(frames, FrameSeconds);
}

void ScriptedPointerInput::Click(Engine::Vector2 position, int pointerId) {
    Press(pointerId, position);
    Step();
    Release(pointerId);
    Step();
}

void ScriptedPointerInput::Drag(Engine::Vector2 from, Engine::Vector2 to, int steps, int pointerId) {
    Press(pointerId, from);
    Step();
    // The press already reported the start, so moves begin at i = 1: from 0 to 100 in 4 steps they
    // are 25, 50, 75 and 100. Counts below 1 become a single move to the end.
    steps = steps < 1 ? 1 : steps;
    for (int i = 1; i <= steps; ++i) {
        MoveTo(pointerId, Engine::Vector2::LerpUnclamped(from, to, static_cast<float>(i) / static_cast<float>(steps)));
        Step();
    }
    Release(pointerId);
    Step();
}

void ScriptedPointerInput::LongPress(Engine::Vector2 position, double seconds, int pointerId) {
    Press(pointerId, position);
    Step();
    // The press frame counts: after n more frames the press has been held n frames.
    const int frames = static_cast<int>(std::ceil(seconds / FrameSeconds - 1e-9));
    Step(frames < 0 ? 0 : frames);
    Release(pointerId);
    Step();
}

std::vector<PointerSample> ScriptedPointerInput::TakeSamples() {
    // Leaves the queue empty, so a sample is delivered once; the pointer states stay.
    return std::exchange(_queue, {});
}

} // namespace Platform::Ui
