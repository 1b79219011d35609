// The mini-game hub's dialogs as the dialog service shows them: copies of their templates.
#include "app/HubSetup.h"
#include "games/hub/GameLostDialogView.h"
#include "games/hub/GameRetryDialogView.h"
#include "games/hub/GameService.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/render/Text.h"
#include "platform/ui/Button.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

using Platform::Engine::GameObject;
using Platform::Engine::Templates;
using Quillmoor::Fablegrove::Games::GameLostDialogView;
using Quillmoor::Fablegrove::Games::GameService;

class HubDialogTemplatesTest : public Platform::Testing::EngineTest {
protected:
    HubDialogTemplatesTest() { Fablegrove::App::RegisterHubTemplates(); }

    static Platform::Ui::Button& ButtonIn(GameObject& dialog, const std::string& name) {
        for (auto* button : dialog.GetComponentsInChildren<Platform::Ui::Button>(true)) {
            if (button->GetGameObject().Name() == name) {
                return *button;
            }
        }
        throw std::runtime_error("no button " + name);
    }
};

// Each copy's "Give up" reaches that copy's own view: a copy whose click went to the template closed
// nothing, and the player stayed on the dialog for good.
TEST_F(HubDialogTemplatesTest, GiveUpClosesTheCopyItWasClickedIn) {
    int closedFirst = 0;
    int closedSecond = 0;
    auto& first = Templates::Instantiate(GameService::LostDialogAddress);
    auto& second = Templates::Instantiate(GameService::LostDialogAddress);
    auto* firstView = first.GetComponent<GameLostDialogView>();
    auto* secondView = second.GetComponent<GameLostDialogView>();
    ASSERT_NE(firstView, nullptr);
    ASSERT_NE(secondView, nullptr);
    firstView->Closed = [&] { ++closedFirst; };
    secondView->Closed = [&] { ++closedSecond; };
    firstView->Open();
    secondView->Open();
    StepFrames(60);
    ASSERT_TRUE(secondView->IsInputActive());

    ButtonIn(second, "Close").Press();
    StepFrames(60);
    EXPECT_EQ(closedSecond, 1);
    EXPECT_EQ(closedFirst, 0) << "the other copy stays open";
}

// The retry dialog's button carries its label above the launch price; building it once read a label that
// is not there.
TEST_F(HubDialogTemplatesTest, TheRetryDialogOffersARetryAtItsPriceAndALeave) {
    auto& dialog = Templates::Instantiate(GameService::RetryDialogAddress);
    auto& retry = ButtonIn(dialog, "Retry");
    EXPECT_NE(retry.GetGameObject().GetComponentsInChildren<Platform::Render::Text>(true).size(), 0u);
    EXPECT_NE(dialog.GetComponentInChildren<Quillmoor::Fablegrove::Games::GameRetryDialogView>(), nullptr);
    EXPECT_NO_THROW(ButtonIn(dialog, "Close"));
}

} // namespace
