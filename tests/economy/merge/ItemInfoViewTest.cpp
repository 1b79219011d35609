// The item info panel: what it offers for each kind of item, the bubble's countdown and the info dialogs.
#include "economy/merge/ItemGroupViews.h"
#include "economy/merge/ItemInfoView.h"
#include "framework/customtime/TimedExecution.h"
#include "platform/core/TimeSpan.h"
#include "tests/economy/merge/BoardScreenTestSupport.h"

#include <gtest/gtest.h>

namespace Quillmoor::Fablegrove::Merge::Testing {
namespace {

using Platform::Core::TimeSpan;

class ItemInfoViewTest : public BoardScreenTest {
protected:
    // The board and the pools are made first, then the panel is copied from its template, and one
    // step runs before a test hands it an item. The template itself stays with the fixture.
    ItemInfoViewTest() {
        MakeBoard(3, 1);
        LoadPools();
        auto root = Platform::Engine::GameObject::CreateDetached<Platform::Engine::RectTransform>("Panel");
        BuildInfoPanel(*root);
        templates.push_back(root);
        // Points into the copy under the canvas, not into the template, so changes made by a test
        // leave the template as it was built.
        panel = instantiator->InstantiatePrefab(*root, &canvas->GetTransform()).GetComponentInChildren<ItemInfoView>();
        Step();
    }

    // Two overloads, because the panel refers to some parts as components, whose object has to be
    // asked, and to others as game objects directly.
    static bool Shown(const Platform::Engine::Component* display) { return display->GetGameObject().ActiveSelf(); }
    static bool Shown(const Platform::Engine::Ref<Platform::Engine::GameObject>& layer) { return layer->ActiveSelf(); }

    ItemInfoView* panel = nullptr;
};

// What the panel offers, by item: the unlock price, the sale price, the speed-up and the info button.
TEST_F(ItemInfoViewTest, ThePanelOffersWhatAppliesToTheSelectedItem) {
    // A null price means that the display must be hidden; a non-null one means that it must be
    // shown with exactly this text.
    struct Case {
        const char* id;
        ItemModifier modifier;
        int level;
        const char* unlock;
        const char* sell;
        bool speedUp;
        bool info;
    };
    // Blockers differ by level: bramble at level 1 unlocks for 10, at level 2 it has no price at
    // all. A locked or bubbled wood_3 can be unlocked for 4 but not sold, while a free wood_2
    // sells for 2 and wood_1 has no sale price.
    const Case cases[] = {
        {"wood_3", ItemModifier::Locked, 0, "4", nullptr, false, true},
        {"wood_3", ItemModifier::Bubble, 0, "4", nullptr, false, true},
        {"bramble", ItemModifier::Blocker, 1, "10", nullptr, false, true},
        {"bramble", ItemModifier::Blocker, 2, nullptr, nullptr, false, true},
        {"wood_2", ItemModifier::None, 0, nullptr, "2", false, true},
        {"wood_1", ItemModifier::None, 0, nullptr, nullptr, false, true},
        {"multiplier", ItemModifier::None, 0, nullptr, nullptr, false, true},
        {"coffee", ItemModifier::None, 0, nullptr, nullptr, false, false},
        {"chest", ItemModifier::None, 0, nullptr, "5", false, false},
        {"potions", ItemModifier::None, 0, nullptr, nullptr, false, false},
    };
    // One panel goes through all the cases, so each SetData must also switch off what the case
    // before left on: the 10 of bramble at level 1 has to be gone at level 2.
    for (const auto& c : cases) {
        const auto item = Put(0, c.id, c.modifier, c.level);
        panel->SetData(item);
        // The level is part of the label because the two bramble cases share both id and modifier.
        const auto label = std::string(c.id) + " " + std::to_string(static_cast<int>(c.modifier)) + " " +
                           std::to_string(c.level);
        EXPECT_EQ(Shown(panel->UnlockValue.Get()), c.unlock != nullptr) << label;
        if (c.unlock) {
            EXPECT_EQ(panel->UnlockValue->ValueText->Value, c.unlock) << label;
        }
        EXPECT_EQ(Shown(panel->SellValue.Get()), c.sell != nullptr) << label;
        if (c.sell) {
            EXPECT_EQ(panel->SellValue->ValueText->Value, c.sell) << label;
        }
        EXPECT_FALSE(Shown(panel->ZeroSellValue));
        EXPECT_EQ(Shown(panel->SpeedUp.Get()), c.speedUp) << label;
        EXPECT_EQ(Shown(panel->ButtonInfo.Get()), c.info) << label;
        EXPECT_FALSE(Shown(panel->NoItemSelected));
        // Compares with the very item put on the board, not one like it. The picture must not
        // carry the selection mark, even though the panel describes the selected item.
        EXPECT_EQ(panel->MergeItem->Item(), item) << "drawn as on the board";
        EXPECT_FALSE(panel->MergeItem->IsSelected());
    }
    // Null is a valid argument and stands for no selection: the placeholder appears and the five
    // displays below are hidden.
    panel->SetData(nullptr);
    EXPECT_TRUE(Shown(panel->NoItemSelected));
    const std::vector<const Platform::Engine::Component*> displays{panel->UnlockValue.Get(), panel->SellValue.Get(),
                                                                   panel->SpeedUp.Get(), panel->ButtonInfo.Get(),
                                                                   panel->MergeItem.Get()};
    for (const auto* display : displays) {
        EXPECT_FALSE(Shown(display));
    }
}

TEST_F(ItemInfoViewTest, AnEmptyLootboxOffersItsSpeedUpAndTheSameLootboxWithAChargeDoesNot) {
    const auto chest = Put(0, "chest");
    panel->SetData(chest);
    EXPECT_FALSE(Shown(panel->SpeedUp.Get()));
    // No charges left and a last charge time of now mean that the whole wait is still ahead when
    // the price of 3 is read. The panel gets the same item a second time so that it reads the
    // changed state.
    chest->SetChargesLeft(0);
    chest->SetLastChargeTime(clock->now);
    panel->SetData(chest);
    EXPECT_TRUE(Shown(panel->SpeedUp.Get()));
    EXPECT_EQ(panel->SpeedUp->ValueText->Value, "3");
}

// The countdown counts to the bubble's own time, or to the board's default (30 s here) when its own is not
// above 0, never below 0; one subscription serves a bubble after another.
TEST_F(ItemInfoViewTest, TheBubbleCountdownUsesTheEffectiveTimeAndStopsAtZero) {
    // The fixture keeps two times, now and tick. They start out equal, and later only tick is
    // moved to let the countdown run.
    clock->tick = clock->now;
    // The event is static and may have other listeners, so the test compares with this starting
    // count and not with 0.
    const auto subscribed = CustomTime::TimedExecution::OneSecondTicked().Count();
    const auto own = Put(0, "wood_1", ItemModifier::Bubble);
    own->SetTimeToActivate(10.f);
    // Of 10 seconds 3.5 have gone, which leaves 6.5; the label reads 7, so the half second is not
    // cut off.
    own->SetActivationTime(clock->now - TimeSpan::FromSeconds(3.5));
    // No time of its own is set, so the board's 30 seconds apply.
    const auto byDefault = Put(1, "wood_2", ItemModifier::Bubble);
    byDefault->SetActivationTime(clock->now);
    panel->SetData(own);
    EXPECT_EQ(panel->TimeToActivate->Value, "7");
    EXPECT_TRUE(panel->TimeToActivate->GetGameObject().ActiveSelf());
    panel->SetData(byDefault);
    EXPECT_EQ(panel->TimeToActivate->Value, "30") << "at once, the board's default";
    // Passing from one bubble to the next must not add a second listener, or each tick would
    // update the label twice.
    EXPECT_EQ(CustomTime::TimedExecution::OneSecondTicked().Count(), subscribed + 1) << "one subscription";

    // 45 seconds after the start, the 30-second bubble would stand at -15; the label stops at 0.
    // The event is raised by hand, since moving the clock does not raise it.
    clock->tick = clock->now + TimeSpan::FromSeconds(45);
    CustomTime::TimedExecution::OneSecondTicked().Raise();
    EXPECT_EQ(panel->TimeToActivate->Value, "0");
    // An item that is no bubble ends the countdown. The count must return to its start, because a
    // listener left on a static event would outlive the panel.
    panel->SetData(Put(2, "wood_1"));
    EXPECT_FALSE(panel->IsCountingDown());
    EXPECT_FALSE(panel->TimeToActivate->GetGameObject().ActiveSelf());
    EXPECT_EQ(CustomTime::TimedExecution::OneSecondTicked().Count(), subscribed);
}

TEST_F(ItemInfoViewTest, TheInfoButtonOpensTheBlockersTheChainsOrTheBoostersDialog) {
    struct Case {
        const char* id;
        ItemModifier modifier;
        const char* address;
    };
    // The empty address stands for the chains dialog, which is recognised by its view type further
    // down and not by an address.
    for (const auto& c : {Case{"bramble", ItemModifier::Blocker, "BlockerInfoDialog"},
                          Case{"wood_2", ItemModifier::None, ""},
                          Case{"multiplier", ItemModifier::None, "MultiplierBoosterInfoDialog"}}) {
        // Cleared on every pass, so that the size of 1 below means one dialog for each click.
        dialogs->shown.clear();
        panel->SetData(Put(0, c.id, c.modifier));
        panel->OnButtonInfoClick();
        ASSERT_EQ(dialogs->shown.size(), 1u) << c.id;
        EXPECT_EQ(dialogs->shown[0].address, c.address);
        if (*c.address == '\0') {
            EXPECT_NE(dialogs->shown[0].viewType.find("ItemGroupDialogView"), std::string::npos);
        }
        // All three dialogs are asked for directly, without waiting in the queue.
        EXPECT_FALSE(dialogs->shown[0].placement.IsQueued);
    }
}

} // namespace
} // namespace Quillmoor::Fablegrove::Merge::Testing
