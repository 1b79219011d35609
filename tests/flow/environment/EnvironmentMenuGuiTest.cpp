/*
 * Runs the environment menu against a recording GUI backend and checks which draw calls a pass
 * makes and what a press leads to. The fixture loads a scene holding the menu; a test then runs
 * one pass over the recorder and steps frames before it looks at the active scene, so that a scene
 * load has time to take effect.
 */
#include "flow/environment/EnvironmentSelectionMenu.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ImmediateGui.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Environment {
namespace {

using namespace Platform::Engine;

// Records what is drawn and presses the buttons it is told to.
class RecordingGui final : public Gui::IBackend {
public:
    void BeginArea(int x, int y, int width, int height) override {
        calls.push_back("area " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" +
                        std::to_string(height));
    }
    void EndArea() override { calls.emplace_back("end"); }
    bool Button(std::string_view text) override {
        calls.push_back("button " + std::string(text));
        // In an immediate-mode GUI the press is the return value of the draw call, so `pressed`
        // must be set before the pass runs.
        return text == pressed;
    }

    std::vector<std::string> calls;
    std::string pressed;
};

class EnvironmentMenuGuiTest : public Platform::Testing::EngineTest {
protected:
    EnvironmentMenuGuiTest() {
        SceneManager::RegisterScene("Start", [](Scene&) {
            GameObject::Create("Menu").AddComponent<EnvironmentSelectionMenu>().SetAutoPlay(false);
        });
        SceneManager::RegisterScene("Main", [](Scene&) {});
        SceneManager::LoadScene("Start");
        StepFrames(2);
    }
    RecordingGui gui;
};

TEST_F(EnvironmentMenuGuiTest, EveryPassDrawsThePlayButtonInTheMenuArea) {
    Gui::RunPass(gui);
    EXPECT_EQ(gui.calls, (std::vector<std::string>{"area 390,960 300x300", "button PlayGame", "end"}));
    // Without these frames, a scene load started by an unpressed button could go unnoticed by the
    // next check.
    StepFrames(2);
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "Start");
    // Outside a pass nothing is drawn and nothing can be pressed.
    EXPECT_FALSE(Gui::InPass());
    EXPECT_FALSE(Gui::Button("PlayGame"));
}

TEST_F(EnvironmentMenuGuiTest, PressingPlayGameLoadsTheMainScene) {
    gui.pressed = "PlayGame";
    Gui::RunPass(gui);
    StepFrames(2);
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "Main");
}

} // namespace
} // namespace Quillmoor::Fablegrove::Environment
