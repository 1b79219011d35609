// The tutorial's step templates: what in them takes the player's touches.
#include "app/TutorialSetup.h"
#include "economy/tutorial/TutorialType.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/json/EnumNames.h"
#include "platform/render/Graphic.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Quillmoor::Fablegrove::Tutorial::TutorialType;

class TutorialTemplatesTest : public Platform::Testing::EngineTest {
protected:
    TutorialTemplatesTest() { Fablegrove::App::RegisterTutorialTemplates(); }

    // The names of the objects whose graphics the pointer hits, in the step's template.
    static std::vector<std::string> TouchedBy(TutorialType step) {
        std::string address("Tutorial/");
        address += Platform::Json::EnumToString(step);
        std::vector<std::string> names;
        for (const auto* graphic :
             Platform::Engine::Templates::Get(address).GetComponentsInChildren<Platform::Render::Graphic>(true)) {
            if (graphic->RaycastTarget) {
                names.push_back(graphic->GetGameObject().Name());
            }
        }
        return names;
    }
};

// The hands lie over the very items the player is to drag, and the bubbles over the screens they explain:
// only an OK button, and the welcome's backdrop, take a touch.
TEST_F(TutorialTemplatesTest, OnlyTheOkButtonsAndTheWelcomesBackdropTakeTouches) {
    const struct {
        TutorialType step;
        std::vector<std::string> touched;
    } cases[] = {
        {TutorialType::GameRules, {"Backdrop", "Ok"}},
        {TutorialType::StarPanel, {"Ok"}},
        {TutorialType::BuilderPlay, {"Ok"}},
        {TutorialType::BuilderStars, {}},
        {TutorialType::BuilderScroll, {}},
        {TutorialType::DropMachine, {}},
        {TutorialType::MergeItems, {}},
        {TutorialType::QuestComplete, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TouchedBy(c.step), c.touched) << Platform::Json::EnumToString(c.step);
    }
}

} // namespace
