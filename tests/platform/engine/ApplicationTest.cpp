/*
 * Checks how pause, focus and quit notices pass through Application: to the hooks of enabled
 * components on active objects first, then to event subscribers. Components and subscribers write
 * to one trace, which makes their order visible. A second test shows that these states start
 * afresh with each new engine.
 */
#include "platform/engine/Application.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "tests/platform/engine/HookRecorder.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace Platform::Engine;
using Platform::Testing::HookRecorder;
using Platform::Testing::TakeTrace;
using ::testing::ElementsAre;

class ApplicationStateTest : public Platform::Testing::TracedEngineTest {};

TEST_F(ApplicationStateTest, PauseAndFocusReachRunningComponentsThenListeners) {
    GameObject::Create("running").AddComponent<HookRecorder>(&trace, "running");
    GameObject::Create("disabled").AddComponent<HookRecorder>(&trace, "disabled").SetEnabled(false);
    auto& asleep = GameObject::Create("asleep");
    // Switched off before the component is added, so the recorder starts out on an inactive
    // object.
    asleep.SetActive(false);
    asleep.AddComponent<HookRecorder>(&trace, "asleep");
    auto& failing = GameObject::Create("failing").AddComponent<HookRecorder>(&trace, "failing");
    // Fails in this one hook. The call is still recorded, and the later Focus(false) and
    // Pause(false) arrive as usual.
    failing.ThrowIn("Pause(true)");
    auto paused = Application::Paused().Subscribe(
        [this](bool value) { trace.push_back(value ? "event Paused(true)" : "event Paused(false)"); });
    auto focus = Application::FocusChanged().Subscribe(
        [this](bool value) { trace.push_back(value ? "event Focus(true)" : "event Focus(false)"); });
    // Throws away what creating the objects recorded, so the comparisons below start empty.
    TakeTrace(trace);
    Platform::Testing::LogCapture log;

    Application::NotifyPause(true);
    Application::NotifyPause(true);
    EXPECT_TRUE(Application::IsPaused());
    EXPECT_THAT(TakeTrace(trace), ElementsAre("running:Pause(true)", "failing:Pause(true)", "event Paused(true)"))
        << "a repeated state is not reported again, a failing hook does not stop the others";
    EXPECT_EQ(log.Count("OnApplicationPause on 'failing'"), 1u);

    Application::NotifyFocus(false);
    Application::NotifyPause(false);
    EXPECT_THAT(TakeTrace(trace), ElementsAre("running:Focus(false)", "failing:Focus(false)", "event Focus(false)",
                                              "running:Pause(false)", "failing:Pause(false)", "event Paused(false)"));
    EXPECT_FALSE(Application::IsFocused());
}

TEST(ApplicationEngineTest, PauseFocusAndQuitBelongToTheRunningEngine) {
    {
        // Leaves all three states changed when this engine ends. The next one must report not
        // paused, focused and no quit request.
        Engine engine;
        Application::NotifyPause(true);
        Application::NotifyFocus(false);
        Application::Quit();
        EXPECT_TRUE(Application::IsQuitRequested());
    }
    Engine engine;
    EXPECT_FALSE(Application::IsPaused());
    EXPECT_TRUE(Application::IsFocused());
    EXPECT_FALSE(Application::IsQuitRequested());
}

} // namespace
