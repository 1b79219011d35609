// The drop machine on the board screen: whether it shows active, its tap with the HUD's energy one lower
// until the drop has spent what it spends, and its tutorial step.
#include "board/dropmachine/IDropMachineModel.h"
#include "board/dropmachine/IDropMachineService.h"
#include "economy/balance/IBalanceService.h"
#include "economy/dropmachine/DropMachineView.h"
#include "economy/hud/IHudService.h"
#include "platform/anim/AnimatorController.h"
#include "tests/board/merge/BoardViewsTestSupport.h"
#include "tests/economy/tutorial/RecordingTutorialService.h"
#include "tests/framework/fakes/RecordingAudioService.h"

#include <gtest/gtest.h>

namespace Quillmoor::Fablegrove::DropMachine::Testing {
namespace {

using Tutorial::TutorialType;

// Plays both the machine's model and its service, so a test sets the price and reads the requested
// drops on one object. A drop is recorded and not carried out, so the board stays as the test left
// it.
class Machine final : public IDropMachineModel, public IDropMachineService {
public:
    std::int64_t EnergyPrice() const override { return price; }
    void DropItems(ScreenPath path, float delay, Platform::Tasks::CancellationToken token) override {
        drops.push_back(std::move(path));
        (void)delay;
        tokens.push_back(token);
    }
    std::int64_t price = 1;
    std::vector<ScreenPath> drops;
    std::vector<Platform::Tasks::CancellationToken> tokens;
};

// The HUD's holds and the energy it shows off the balance.
class FakeHud final : public Hud::IHudService {
public:
    bool IsVisible() const override { return true; }
    void SetVisible(bool) override {}
    bool IsSyncActive() const override { return holds == 0; }
    // Counts holds instead of keeping a flag: false adds one, true takes one away. A hold released
    // twice would give -1 and show up in the tests. At zero the offset is dropped, as the counter
    // then follows the balance again.
    void SetSyncActive(bool active) override {
        holds += active ? -1 : 1;
        if (holds == 0) {
            shownEnergy = 0;
        }
    }
    // Adds up the amounts whatever the currency, so shownEnergy reads as energy just because the
    // tests adjust nothing else.
    void AdjustCurrencyValue(Balance::CurrencyType, std::int64_t by) override { shownEnergy += by; }
    Platform::Tasks::Task<> GrantCurrencyAsync(Balance::CurrencyType, std::int64_t, Platform::Engine::Vector3,
                                               Platform::Tasks::CancellationToken, bool) override {
        return Platform::Tasks::CompletedTask();
    }
    int holds = 0;
    std::int64_t shownEnergy = 0;
};

// Answers the one check that a tap makes and counts how often it is asked; the rest of the
// interface keeps its default behaviour.
class FakeBalance final : public Balance::IBalanceService {
public:
    bool ValidateEnoughCurrency(Balance::CurrencyType, std::int64_t) override {
        ++checks;
        return enough;
    }
    bool enough = true;
    int checks = 0;
};

class DropMachineViewTest : public Merge::Testing::BoardViewsTest {
protected:
    DropMachineViewTest() {
        // The same object is bound to both interfaces, so the price the view reads and the drops
        // it asks for meet in one place.
        container.Bind<IDropMachineModel>().FromInstance(machine);
        container.Bind<IDropMachineService>().FromInstance(machine);
        container.Bind<Hud::IHudService>().FromInstance(hud);
        container.Bind<Balance::IBalanceService>().FromInstance(balance);
        container.Bind<Tutorial::ITutorialService>().FromInstance(tutorial);
        container.Bind<Audio::IAudioService>().FromInstance(audio);
        // A board of four empty cells, few enough for Fill to occupy them all.
        model->UpdateState(std::make_shared<Merge::FieldStateMap>(), 4, 2);
        model->ApplyMergeState();
        auto root = Platform::Engine::GameObject::CreateDetached<Platform::Engine::RectTransform>("DropMachine");
        root->GetRectTransform()->SetSizeDelta({200.f, 200.f});
        root->AddComponent<Platform::Render::Image>().Sprite = Platform::Render::PlaceholderArt::White();
        // Declares the parameters under the names that the view uses, so that what it sets on the
        // animator can be read back.
        auto controller = Platform::Anim::AnimatorController::Builder("Machine")
                              .Bool(DropMachineView::ActiveParameter)
                              .Trigger(DropMachineView::ForceTrigger)
                              .Trigger(DropMachineView::ClickTrigger)
                              .State("Idle", 1.f)
                              .Build();
        auto& view = root->AddComponent<DropMachineView>();
        view.Animator = &root->AddComponent<Platform::Anim::Animator>(controller);
        view.SfxClick = Platform::Audio::AudioClip::CreateSilent("click", 0.1);
        // Two marks 300 units apart form the path; the tap test checks that this distance survives
        // the conversion to screen points.
        for (const auto point : {Platform::Engine::Vector3{0.f, 0.f, 0.f}, Platform::Engine::Vector3{0.f, 300.f, 0.f}}) {
            auto& mark = Child(*root, "Path", 10.f);
            mark.GetRectTransform()->SetAnchoredPosition({point.x, point.y});
            view.DropPath.push_back(&mark.GetTransform());
        }
        templates.push_back(root);
        auto& made = instantiator->InstantiatePrefab(*root, &canvas->GetTransform());
        // Tap clicks a fixed screen point that has to fall on the 200 by 200 image at this
        // position, so the two must be changed together.
        made.GetRectTransform()->SetAnchoredPosition({0.f, -600.f});
        view_ = made.GetComponent<DropMachineView>();
        // Runs one frame, so the tests begin with a view that has already shown its first state.
        Step();
    }

    void Tap() { input->Click({540.f, 360.f}); }
    bool Active() const { return view_->Animator->GetBool(DropMachineView::ActiveParameter); }
    // Leaves no free cell. Tests call UpdateState afterwards to make the view look at the board
    // again.
    void Fill() {
        for (int cell = 0; cell < 4; ++cell) {
            auto item = std::make_shared<Merge::ItemState>();
            item->SetId("wood_1");
            model->SetFieldCell(cell, item, false);
        }
    }

    std::shared_ptr<Machine> machine = std::make_shared<Machine>();
    std::shared_ptr<FakeHud> hud = std::make_shared<FakeHud>();
    std::shared_ptr<FakeBalance> balance = std::make_shared<FakeBalance>();
    std::shared_ptr<Tutorial::Testing::RecordingTutorialService> tutorial =
        std::make_shared<Tutorial::Testing::RecordingTutorialService>();
    std::shared_ptr<Fablegrove::Testing::RecordingAudioService> audio =
        std::make_shared<Fablegrove::Testing::RecordingAudioService>();
    // Points at the instantiated copy, not at the template it was made from.
    DropMachineView* view_ = nullptr;
};

// A tap works in two parts. At once it holds the HUD, shows one energy less, plays the click and
// completes the tutorial step; one frame later it asks for the drop and releases the hold.
TEST_F(DropMachineViewTest, ATapChargesTheMachineShowsOneEnergyLessAndDropsAlongItsPath) {
    EXPECT_TRUE(Active());
    EXPECT_TRUE(tutorial->IsStepVisible(TutorialType::DropMachine)) << "offered while a cell is free";
    Tap();
    EXPECT_EQ(hud->shownEnergy, -1) << "at once";
    EXPECT_EQ(hud->holds, 1);
    EXPECT_EQ(audio->oneShots, std::vector<std::string>{"click"});
    EXPECT_EQ(tutorial->completed, std::vector<TutorialType>{TutorialType::DropMachine});
    ASSERT_TRUE(machine->drops.empty()) << "the drop waits a frame";
    Step();
    ASSERT_EQ(machine->drops.size(), 1u);
    ASSERT_EQ(machine->drops[0].size(), 2u);
    // Compares the distance between the two points, so the check does not depend on where the
    // machine stands on the screen.
    EXPECT_FLOAT_EQ(machine->drops[0][1].y - machine->drops[0][0].y, 300.f) << "screen points of the path";
    EXPECT_EQ(hud->holds, 0) << "released once";
    EXPECT_EQ(hud->shownEnergy, 0) << "the counter follows the balance again";
}

TEST_F(DropMachineViewTest, WithoutAPriceOrAFreeCellTheMachineIsOffAndTapsDoNothing) {
    machine->price = 0;
    // The fake raises nothing when its price changes, so the view has to be told to look again.
    view_->UpdateState(false);
    EXPECT_FALSE(Active());
    Tap();
    StepFrames(2);
    // A machine that is off ignores the tap before asking for the balance, so no shortage can be
    // reported.
    EXPECT_EQ(balance->checks, 0);
    EXPECT_TRUE(machine->drops.empty());

    machine->price = 1;
    Fill();
    view_->UpdateState(false);
    EXPECT_FALSE(Active());
    Tap();
    StepFrames(2);
    EXPECT_TRUE(machine->drops.empty());
    // Forgets the steps shown so far, so the check at the end proves that the step was offered
    // again after the cell was cleared.
    tutorial->visible.clear();
    model->SetFieldCell(0, nullptr, true);
    // The view is not refreshed by hand here: this event alone has to make it active again.
    model->CellCleared.Raise();
    EXPECT_TRUE(Active()) << "a cell was cleared";
    EXPECT_TRUE(tutorial->IsStepVisible(TutorialType::DropMachine));
}

// The balance is asked before anything else happens, so a refused tap has no hold to release, no
// lowered counter to restore and no sound.
TEST_F(DropMachineViewTest, AShortOfEnergyShowsTheShortageAndLeavesTheHudAsItWas) {
    balance->enough = false;
    Tap();
    StepFrames(2);
    EXPECT_EQ(balance->checks, 1);
    EXPECT_EQ(hud->holds, 0);
    EXPECT_EQ(hud->shownEnergy, 0);
    EXPECT_TRUE(machine->drops.empty());
    EXPECT_TRUE(audio->oneShots.empty());
}

// Switching the object off cancels the frame's wait between the tap and the drop.
TEST_F(DropMachineViewTest, SwitchedOffBetweenTheChargeAndItsFrameTheMachineDropsNothingAndLetsTheHudGo) {
    Tap();
    EXPECT_EQ(hud->holds, 1);
    view_->GetGameObject().SetActive(false);
    // Checked before another frame runs: the hold is released during the switch-off itself, since
    // an inactive machine might not get a later chance.
    EXPECT_EQ(hud->holds, 0);
    EXPECT_EQ(hud->shownEnergy, 0);
    // Gives a drop that was still pending the time to appear, so the empty list shows that it was
    // canceled and not just late.
    StepFrames(2);
    EXPECT_TRUE(machine->drops.empty());
    EXPECT_FALSE(tutorial->IsStepVisible(TutorialType::DropMachine)) << "hidden with the machine";
    EXPECT_TRUE(log.Contains("The operation was canceled")) << "the cancellation is logged";
}

} // namespace
} // namespace Quillmoor::Fablegrove::DropMachine::Testing
