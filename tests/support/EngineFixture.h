#pragma once

#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

namespace Platform::Testing {

// A fresh engine per test, stepped by hand at 60 frames per second unless told otherwise.
class EngineTest : public ::testing::Test {
protected:
    static constexpr double Frame = 1.0 / 60.0;

    void Step(double dt = Frame) { engine.Step(dt); }
    void StepFrames(int frames, double dt = Frame) { engine.StepFrames(frames, dt); }

    Platform::Engine::Engine engine;
};

} // namespace Platform::Testing
