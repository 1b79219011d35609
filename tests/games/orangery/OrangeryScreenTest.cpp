/*
 * Builds the orangery screen in code and checks what the player would see and be able to press.
 * Show starts the service, creates the widgets, fills in the view's fields and only then calls
 * Init, so a test has to call it before touching the view. Button presses run the view's booster
 * methods, while catches and lost lives are reported by calling the view directly. The results are
 * read from the widgets and from the model behind them.
 */
#include "games/orangery/OrangeryView.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/RectTransform.h"
#include "platform/render/Image.h"
#include "tests/games/orangery/OrangeryServiceFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace Quillmoor::Fablegrove::Games::Orangery::Testing {
namespace {

using Platform::Engine::GameObject;
using Platform::Engine::RectTransform;

// One booster button with its badge, as the screen's template has it.
struct BoosterParts {
    // Plain pointers that own nothing: the objects are created under the canvas. They stay null
    // until Show has run.
    Platform::Ui::Button* button = nullptr;
    GameObject* hint = nullptr;
    GameObject* freeHint = nullptr;
    Platform::Render::Text* freeText = nullptr;
    BoosterPriceView* price = nullptr;
};

// The orangery screen over the service, with the parts the scene gives it.
class OrangeryScreenTest : public OrangeryServiceTest {
protected:
    // The default target of 10 flowers makes each catch worth a tenth of the progress bar.
    void Show(std::string rules = ThreeLevelRules(10), bool bonusLevel = false) {
        Start(std::move(rules), bonusLevel);
        auto& canvas = GameObject::Create<RectTransform>("Canvas");
        canvas.AddComponent<Platform::Engine::Canvas>();
        view = &canvas.AddComponent<OrangeryView>();
        view->Group = &canvas.AddComponent<Platform::Engine::CanvasGroup>();
        view->Lives = &Part(canvas, "Lives").AddComponent<Platform::Render::Text>();
        // Stands for the text set in the scene. The view leaves it alone until the lives change,
        // so it has to match the full lives of the rules.
        view->Lives->Value = "3";
        auto& badge = Part(canvas, "Badge");
        // The level text gets a parent of its own because a bonus run hides that parent. Directly
        // under the canvas, it would take the whole screen with it.
        view->LevelText = &Part(badge, "Level").AddComponent<Platform::Render::Text>();
        auto& progress = Part(canvas, "Progress");
        view->ProgressBar = &progress.AddComponent<Platform::Ui::Slider>();
        view->MagnetBoosted = &Part(canvas, "MagnetArea");
        view->DestroyWaspBoosted = &Part(canvas, "BubbleArea");
        // Both areas start switched off, since an active area keeps its booster button locked.
        view->MagnetBoosted->SetActive(false);
        view->DestroyWaspBoosted->SetActive(false);
        view->HealthDecrease = &Part(canvas, "Flash");
        view->HealthDecrease->SetActive(false);
        // The view's method is passed as a member pointer, and the handler later calls it on the
        // view of this fixture.
        health = Booster(canvas, "Health", &OrangeryView::HealthBooster);
        magnet = Booster(canvas, "Magnet", &OrangeryView::MagnetBooster);
        bubble = Booster(canvas, "Bubble", &OrangeryView::WaspDestroyBooster);
        view->HealthBoosterButton = health.button;
        view->HealthBoosterHint = health.hint;
        view->FreeHealthBoosterHint = health.freeHint;
        view->FreeHealthBoosterText = health.freeText;
        view->HealthBoosterView = health.price;
        view->MagnetBoosterButton = magnet.button;
        view->MagnetBoosterHint = magnet.hint;
        view->FreeMagnetBoosterHint = magnet.freeHint;
        view->FreeMagnetBoosterText = magnet.freeText;
        view->MagnetBoosterView = magnet.price;
        view->DestroyWaspBoosterButton = bubble.button;
        view->DestroyWaspBoosterHint = bubble.hint;
        view->FreeDestroyWaspBoosterHint = bubble.freeHint;
        view->FreeDestroyWaspBoosterText = bubble.freeText;
        view->DestroyWaspView = bubble.price;
        // Comes after every field is filled in, as the view works on these widgets from here on.
        // The step then gives the new objects a frame before the test looks at them.
        view->Init(gameContainer, service, model);
        Step();
    }

    static GameObject& Part(GameObject& parent, const std::string& name) {
        return GameObject::Create<RectTransform>(name, parent);
    }

    // Builds one button with its badge: the hint holds the free part and the price part side by
    // side, so the view can swap the two or hide the badge as a whole.
    BoosterParts Booster(GameObject& canvas, const std::string& name, std::function<void(OrangeryView&)> press) {
        BoosterParts parts;
        auto& object = Part(canvas, name);
        parts.button = &object.AddComponent<Platform::Ui::Button>();
        // Copies press, a parameter that is gone once this function returns, and reads view only
        // when the button is pressed. Detach keeps the handler connected although nobody holds the
        // subscription.
        parts.button->OnClick.Subscribe([this, press] { press(*view); }).Detach();
        parts.hint = &Part(object, "Hint");
        parts.freeHint = &Part(*parts.hint, "Free");
        parts.freeText = &Part(*parts.freeHint, "FreeText").AddComponent<Platform::Render::Text>();
        auto& price = Part(*parts.hint, "Price");
        parts.price = &price.AddComponent<BoosterPriceView>();
        parts.price->Amount = &Part(price, "Amount").AddComponent<Platform::Render::Text>();
        parts.price->Icon = &Part(price, "Icon").AddComponent<Platform::Render::Image>();
        // The icons are looked up by currency type, so the list needs its size before an entry is
        // set. Only the token gets a sprite; a price in another currency would show no icon, which
        // is what the badge test relies on.
        parts.price->CurrencyIcons.resize(5);
        parts.price->CurrencyIcons[static_cast<std::size_t>(Balance::CurrencyType::Token)] =
            std::make_shared<Platform::Render::Sprite>();
        return parts;
    }

    OrangeryView* view = nullptr;
    BoosterParts health;
    BoosterParts magnet;
    BoosterParts bubble;
};

TEST_F(OrangeryScreenTest, ProgressShowsTheCaughtFlowersAgainstTheTargetAndTheLevel) {
    Show();
    EXPECT_FLOAT_EQ(view->ProgressBar->Value(), 0.f);
    EXPECT_EQ(view->LevelText->Value, "1");
    EXPECT_TRUE(view->LevelText->GetTransform().Parent()->GetGameObject().ActiveSelf()) << "the level badge";
    for (int flower = 0; flower < 4; ++flower) {
        view->FlowerCountIncrease();
    }
    // Four catches out of ten give 0.4, and the bar follows at once, without a step in between.
    EXPECT_FLOAT_EQ(view->ProgressBar->Value(), 0.4f);
    EXPECT_EQ(view->Lives->Value, "3") << "the lives show their text until they change";
}

TEST_F(OrangeryScreenTest, ABonusRunHidesTheLevelBadge) {
    // The same rules as a normal run; only the flag differs.
    Show(ThreeLevelRules(10), true);
    EXPECT_FALSE(view->LevelText->GetTransform().Parent()->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(view->ProgressBar->Value(), 0.f);
}

// The extra life is offered only below full lives; a lost life shows at once, with its flash for 0.4 s of
// real time.
TEST_F(OrangeryScreenTest, TheExtraLifeIsOfferedOnlyBelowFullLives) {
    Show();
    EXPECT_FALSE(health.button->Interactable()) << "full lives";
    // From 3 lives to 2, which is what makes the extra life available.
    view->PlayerHealthDecrease();
    EXPECT_TRUE(health.button->Interactable());
    EXPECT_EQ(view->Lives->Value, "2");
    EXPECT_TRUE(view->HealthDecrease->ActiveSelf());
    // Stops the game clock, so a flash timed by game time would stay on for good and fail the
    // check below.
    engine.SetTimeScale(0.f);
    // These frames have to span more than 0.4 s; at a sixtieth of a second each, 26 of them come
    // to about 0.43 s.
    StepFrames(26);
    EXPECT_FALSE(view->HealthDecrease->ActiveSelf()) << "real time, whatever the game's clock";
    engine.SetTimeScale(1.f);

    // Takes the lives from 2 back to the full 3, so the button locks itself again through its own
    // effect.
    health.button->Press();
    EXPECT_EQ(model->Health(), 3);
    EXPECT_EQ(view->Lives->Value, "3");
    EXPECT_FALSE(health.button->Interactable());
}

// Each badge shows the free uses while there are any, then the price; without a price it is hidden.
TEST_F(OrangeryScreenTest, BadgesShowFreeUsesThenThePrice) {
    Show();
    for (const auto* parts : {&health, &magnet, &bubble}) {
        EXPECT_TRUE(parts->hint->ActiveSelf());
        EXPECT_TRUE(parts->freeHint->ActiveSelf());
        // One free use for each booster, with the number and the word on separate lines.
        EXPECT_EQ(parts->freeText->Value, "1\nfree");
        EXPECT_FALSE(parts->price->GetGameObject().ActiveSelf());
    }
    // A single press spends the only free use, so both badges must now turn to their price.
    magnet.button->Press();
    bubble.button->Press();
    EXPECT_FALSE(magnet.freeHint->ActiveSelf());
    EXPECT_TRUE(magnet.price->GetGameObject().ActiveSelf());
    // The magnet has a price, so its badge stays visible and swaps the free part for the amount.
    // The bubble has none, so its whole badge goes.
    EXPECT_EQ(magnet.price->Amount->Value, "5");
    EXPECT_TRUE(magnet.price->Icon->Sprite) << "the token's icon";
    EXPECT_TRUE(magnet.hint->ActiveSelf());
    EXPECT_FALSE(bubble.hint->ActiveSelf()) << "no free use and no price";
}

// A granted magnet or bubble switches its area on, and its button stays off while the area works; a
// refused one changes nothing.
TEST_F(OrangeryScreenTest, AGrantedAreaBoosterLocksItsButtonUntilTheAreaIsUsedUp) {
    Show();
    // Makes the game container refuse the booster, so the press reaches the view but is not
    // granted.
    gameContainer->grantBoosters = false;
    magnet.button->Press();
    EXPECT_FALSE(view->MagnetBoosted->ActiveSelf());
    // A refused press leaves the button usable, so the player can try again. The count of 1
    // checked further down shows that it used nothing up either.
    EXPECT_TRUE(magnet.button->Interactable());

    gameContainer->grantBoosters = true;
    magnet.button->Press();
    // Pressed again straight away: the area is already on, so this press must not spend a second
    // use.
    magnet.button->Press();
    EXPECT_TRUE(view->MagnetBoosted->ActiveSelf());
    EXPECT_FALSE(magnet.button->Interactable());
    EXPECT_EQ(model->MagnetBoosterUsed, 1) << "the second press found the button off";

    // Switches the area off by hand, in place of the game using it up. Nothing tells the view
    // about it.
    view->MagnetBoosted->SetActive(false);
    EXPECT_FALSE(magnet.button->Interactable()) << "until the screen looks again";
    // Any flower caught makes the view check its buttons again, and it now finds the area off.
    view->FlowerCountIncrease();
    EXPECT_TRUE(magnet.button->Interactable());
    // The locks are separate: the bubble button does not depend on the magnet's area.
    EXPECT_TRUE(bubble.button->Interactable());
}

TEST_F(OrangeryScreenTest, ThePausedScreenTakesNoTouches) {
    Show();
    // Only the app state is touched here. The change has to reach the canvas group without a call
    // to the view and without a step.
    appState->SetIsModal(true);
    EXPECT_FALSE(view->Group->Interactable());
    appState->SetIsModal(false);
    EXPECT_TRUE(view->Group->Interactable());
}

} // namespace
} // namespace Quillmoor::Fablegrove::Games::Orangery::Testing
