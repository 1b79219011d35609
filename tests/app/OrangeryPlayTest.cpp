#include "games/orangery/ABoosterView.h"
#include "games/orangery/SpiderView.h"
#include "games/orangery/WaspView.h"
#include "platform/anim/Animator.h"
#include "platform/debugpanel/DebugPanel.h"
#include "platform/engine/Scene.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "presentation/dialogs/DialogView.h"
#include "presentation/dialogs/IDialogService.h"
#include "tests/app/OrangeryFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace Fablegrove::App::Testing {
namespace {

using Platform::Engine::GameObject;
using Platform::Engine::Ref;
using Platform::Engine::Vector3;

class OrangeryPlayTest : public OrangeryFixture {};

// Until the hub launches it, the game is opened from the debug panel's "Games" section, over the shipped
// rules; its "Back" button leads to the lobby.
TEST_F(OrangeryPlayTest, TheDebugPanelOpensTheGameAndBackLeadsToTheLobby) {
    Platform::DebugPanel::DebugPanel::Create();
    Platform::Assets::Addressables::Catalogue().SetRootFolder(ShippedAssets());
    Fablegrove::App::RegisterTemplatesAndScenes();
    Platform::Engine::SceneManager::LoadScene(Fablegrove::App::TestStartScene);
    StepFrames(2);
    const auto option = Platform::DebugPanel::DebugPanel::Instance()->FindOption("Orangery", "Games");
    ASSERT_TRUE(option);
    option->Invoke();
    StepFrames(2);
    ASSERT_EQ(Platform::Engine::SceneManager::ActiveScene().Name(), OrangeryScene);
    auto* scene = contexts.SceneContainer(Platform::Engine::SceneManager::ActiveScene());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->Resolve<Orangery::OrangeryModel>()->MaxLevel(), 3) << "the shipped rules";
    Platform::Ui::EventSystem::Current()->SetInput(input);
    StepFrames(2);
    Click("Back");
    StepFrames(2);
    EXPECT_EQ(Platform::Engine::SceneManager::ActiveScene().Name(), Fablegrove::App::MainScene);
    Platform::DebugPanel::DebugPanel::Destroy();
}

// The basket follows a held finger along its line, at most half a unit a frame, and a finger on the booster
// bar (at or below the border) leaves it alone.
TEST_F(OrangeryPlayTest, TheBasketFollowsTheFingerAboveTheBorderOnly) {
    Start(Rules::Json({}));
    const float y = Basket().Position().y;
    EXPECT_FLOAT_EQ(Basket().Position().x, 0.f);
    HoldAt(4.f);
    Step();
    EXPECT_NEAR(Basket().Position().x, 0.5f, 1e-4f) << "one step of half a unit in the first frame it is held";
    StepFrames(10);
    EXPECT_NEAR(Basket().Position().x, 4.f, 1e-4f);
    EXPECT_FLOAT_EQ(Basket().Position().y, y) << "it stays on its line";

    HoldAt(-3.f, OrangeryField::TouchBorderY);
    StepFrames(10);
    EXPECT_NEAR(Basket().Position().x, 4.f, 1e-4f) << "a touch on the border line";
    HoldAt(-3.f, OrangeryField::TouchBorderY - 1.f);
    StepFrames(10);
    EXPECT_NEAR(Basket().Position().x, 4.f, 1e-4f) << "a touch below it";
    Lift();
    StepFrames(10);
    EXPECT_NEAR(Basket().Position().x, 4.f, 1e-4f) << "no finger, no movement";
}

// A caught flower counts once, when it reaches the inside of the basket; a missed one costs a life on the
// ground, where it splashes.
TEST_F(OrangeryPlayTest, FlowersCaughtCountOnceAndFlowersMissedCostALife) {
    Rules::RulesSpec rules;
    rules.levels[0].secondsForSpawn = 3.0;
    rules.levels[0].flowerSpeed = 6.0;
    Start(Rules::Json(rules));

    auto first = NextFlower();
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->GetTransform().Position().x, OrangeryField::SpawnPointX(0), 1e-4f)
        << "the first flower of a scene falls from the first spawn point";
    Follow(first);
    EXPECT_EQ(model->FlowerCount(), 1);
    StepFrames(30);
    EXPECT_EQ(model->FlowerCount(), 1) << "counted once";
    EXPECT_EQ(model->Health(), 3);

    auto second = NextFlower();
    ASSERT_TRUE(second);
    Follow(second, true);
    EXPECT_EQ(model->FlowerCount(), 1);
    EXPECT_EQ(model->Health(), 2);
    EXPECT_NE(GameObject::Find("Splash"), nullptr) << "the missed flower splashes on the ground";
    EXPECT_EQ(Object("Lives").GetComponentInChildren<Platform::Render::Text>()->Value, "2");
    EXPECT_TRUE(Object("HealthDecrease").ActiveSelf()) << "the red flash";
    RunSeconds(0.5);
    EXPECT_EQ(GameObject::Find("HealthDecrease"), nullptr) << "the flash is over";
}


// With SecondsForSpawn 2 a flower falls every two seconds; a spider drawn into the queue now is sent ahead
// at once and reaches its spawn point eight seconds later, at the end of the cycle in which its turn comes,
// in place of a flower. Its bud withers while it is on its way there.
TEST_F(OrangeryPlayTest, TheSpawnCadenceSendsASpiderFourCyclesAhead) {
    Rules::RulesSpec rules;
    rules.levels[0].spawners = Rules::Only({3}, "spider");
    rules.levels[0].secondsForSpawn = 2.0;
    rules.levels[0].flowerSpeed = 12.0;
    rules.maxHealth = 20;
    Start(Rules::Json(rules));
    const double start = Now();

    std::vector<double> flowers;
    std::vector<double> spiders;
    std::set<const void*> seen;
    Ref<Orangery::SpiderView> first;
    double arrived = -1.0;
    Vector3 arrivedAt;
    bool witheredWhileOnItsWay = false;
    auto& bud = *Spawner().SpawnPointsAnimators[3];
    while (Now() - start < 11.0) {
        Step();
        for (auto* flower : Live<Orangery::FlowerView>()) {
            if (seen.insert(flower).second) {
                flowers.push_back(Now() - start);
            }
        }
        for (auto* spider : Live<Orangery::SpiderView>()) {
            if (seen.insert(spider).second) {
                spiders.push_back(Now() - start);
                if (!first) {
                    first = spider;
                }
            }
        }
        if (first && first->AnimationEnded && arrived < 0.0) {
            arrived = Now() - start;
            arrivedAt = first->GetTransform().Position();
        }
        if (Now() - start > 8.2 && Now() - start < 9.9) {
            witheredWhileOnItsWay = witheredWhileOnItsWay || bud.GetBool(Orangery::SpawnerView::WitherParameter);
        }
        if (std::fabs(Now() - start - 9.5) < 0.5 / 60.0) {
            Screenshot("orangery-spiders.png");
        }
    }
    constexpr double frames = 3.0 / 60.0;
    ASSERT_EQ(flowers.size(), 4u) << "the four flowers the queue starts with, then spiders only";
    for (std::size_t i = 0; i < flowers.size(); ++i) {
        EXPECT_NEAR(flowers[i], 2.0 * static_cast<double>(i + 1), frames) << i;
    }
    ASSERT_GE(spiders.size(), 4u);
    EXPECT_NEAR(spiders[0], 2.0, frames) << "drawn when the first flower fell, and sent ahead at once";
    for (std::size_t i = 1; i < spiders.size(); ++i) {
        EXPECT_NEAR(spiders[i] - spiders[i - 1], 2.0, frames) << i;
    }
    EXPECT_NEAR(arrived, 10.0, frames) << "eight seconds later, when its turn has come";
    EXPECT_NEAR(arrivedAt.x, Object("Arrival 3").GetTransform().Position().x, 1e-3f);
    EXPECT_NEAR(arrivedAt.y, Object("Arrival 3").GetTransform().Position().y, 1e-2f);
    EXPECT_TRUE(witheredWhileOnItsWay);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetTransform().Find("Web"), nullptr) << "it let go of its thread";
    RunSeconds(0.5);
    ASSERT_TRUE(first);
    EXPECT_LT(first->GetTransform().Position().y, arrivedAt.y - 1.f) << "and falls";
}

// A wasp or a spider that falls into the basket costs a life; one that reaches the ground costs nothing.
TEST_F(OrangeryPlayTest, EnemiesCostALifeInTheBasketAndNothingOnTheGround) {
    for (const std::string id : {"wasp", "spider"}) {
        SCOPED_TRACE(id);
        Rules::RulesSpec rules;
        rules.levels[0].spawners = Rules::Only({2}, id);
        rules.levels[0].secondsForSpawn = 0.5;
        rules.levels[0].flowerSpeed = 12.0;
        rules.levels[0].waspSpeed = 6.0;
        rules.maxHealth = 20;
        Start(Rules::Json(rules));
        const float x = OrangeryField::SpawnPointX(2);
        HoldAt(x + 4.f);
        RunSeconds(3.5);
        const auto lives = model->Health();
        auto enemies = Live<Orangery::AEnemyView>();
        ASSERT_GE(enemies.size(), 2u);
        Ref<Orangery::AEnemyView> caught = enemies[0];
        Ref<Orangery::AEnemyView> dropped = enemies[1];
        HoldAt(x);
        for (int frame = 0; frame < 600 && caught; ++frame) {
            Step();
        }
        EXPECT_FALSE(caught);
        EXPECT_EQ(model->Health(), lives - 1);
        HoldAt(x + 4.f);
        for (int frame = 0; frame < 600 && dropped; ++frame) {
            Step();
        }
        EXPECT_FALSE(dropped);
        EXPECT_EQ(model->Health(), lives - 1) << "the ground takes it for free";
        EXPECT_NE(GameObject::Find("Splash"), nullptr);
    }
}

// The magnet pulls the next three flowers that come into its area into the basket, wherever the basket is,
// and then switches itself off; its button can be pressed again from the next catch on.
TEST_F(OrangeryPlayTest, TheMagnetPullsInItsFlowersAndSwitchesOff) {
    Rules::RulesSpec rules;
    rules.levels[0].spawners = Rules::Only({0, 5}, "flower");
    rules.levels[0].flowerSpeed = 3.0;
    rules.magnetBoosterCount = 3;
    Start(Rules::Json(rules));
    auto& area = *MagnetArea();
    auto* button = Object("MagnetBooster").GetComponent<Platform::Ui::Button>();
    EXPECT_FALSE(area.ActiveSelf());
    Click("MagnetBooster");
    EXPECT_TRUE(area.ActiveSelf());
    EXPECT_FALSE(button->Interactable()) << "no second magnet while this one works";
    EXPECT_EQ(model->MagnetBoosterUsed, 1);

    std::set<const void*> magnetised;
    std::set<const void*> passedThrough;
    const int caughtBefore = model->FlowerCount();
    HoldAt(0.f);
    for (int frame = 0; frame < 60 * 12; ++frame) {
        Step();
        for (auto* flower : Live<Orangery::FlowerView>()) {
            if (flower->IsMagnetised()) {
                magnetised.insert(flower);
            } else if (flower->GetTransform().Position().y < 0.f) {
                passedThrough.insert(flower);
            }
        }
    }
    EXPECT_EQ(magnetised.size(), 3u);
    EXPECT_FALSE(area.ActiveSelf()) << "switched off after its last flower";
    EXPECT_FALSE(passedThrough.empty()) << "the flowers after those fall past as before";
    EXPECT_GE(model->FlowerCount() - caughtBefore, 3) << "every pulled flower was caught";
    EXPECT_TRUE(button->Interactable());
}

// The bubble carries the next wasps that fall into its area up and out of the field, for nothing.
TEST_F(OrangeryPlayTest, TheBubbleCarriesWaspsAwayForNothing) {
    Rules::RulesSpec rules;
    rules.levels[0].spawners = Rules::Only({2}, "wasp");
    rules.levels[0].secondsForSpawn = 1.0;
    rules.levels[0].flowerSpeed = 12.0;
    rules.levels[0].waspSpeed = 4.0;
    rules.maxHealth = 20;
    rules.destroyEnemyBoosterCount = 2;
    Start(Rules::Json(rules));
    HoldAt(OrangeryField::SpawnPointX(2) + 4.f);
    RunSeconds(1.5);
    Click("BubbleBooster");
    EXPECT_TRUE(BubbleArea()->ActiveSelf());
    // The four flowers the queue starts with are down by now; the first wasp is about to drop.
    RunSeconds(3.8);
    const auto lives = model->Health();
    HoldAt(OrangeryField::SpawnPointX(2));

    std::set<const void*> carried;
    std::set<const void*> bubbles;
    int livesWhenBothWereCarried = -1;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        Step();
        for (auto* wasp : Live<Orangery::WaspView>()) {
            if (wasp->IsCarriedAway()) {
                carried.insert(wasp);
                if (wasp->Bubble && wasp->Bubble->ActiveSelf()) {
                    bubbles.insert(wasp);
                }
            }
        }
        if (carried.size() == 2 && livesWhenBothWereCarried < 0) {
            livesWhenBothWereCarried = model->Health();
            Screenshot("orangery-bubbles.png");
        }
    }
    EXPECT_EQ(carried.size(), 2u);
    EXPECT_EQ(bubbles, carried) << "each shows its bubble";
    EXPECT_EQ(livesWhenBothWereCarried, lives) << "the first two wasps to fall were carried off over the basket";
    EXPECT_FALSE(BubbleArea()->ActiveSelf());
    for (auto* wasp : Live<Orangery::WaspView>()) {
        EXPECT_FALSE(carried.contains(wasp)) << "the carried wasps have risen out of the field";
    }
    EXPECT_LT(model->Health(), lives) << "the wasps after them fall into the basket";
}


// While a dialog is open everything on the field stands: flowers, enemies and their arrival, the spawner's
// clock, the buds and the basket; the screen's buttons take no touches. Closing it lets all go on.
TEST_F(OrangeryPlayTest, AnOpenDialogPausesTheWholeField) {
    Rules::RulesSpec rules;
    rules.levels[0].spawners = {Rules::Spawner(true, {{1, "flower"}, {1, "spider"}}),
                                Rules::Spawner(true, {{1, "wasp"}}), Rules::Spawner(true, {{1, "flower"}}),
                                Rules::Spawner(true, {{1, "flower"}}), Rules::Spawner(true, {{1, "spider"}}),
                                Rules::Spawner(true, {{1, "flower"}})};
    rules.levels[0].secondsForSpawn = 0.7;
    rules.levels[0].flowerSpeed = 2.0;
    rules.maxHealth = 20;
    Start(Rules::Json(rules));
    RunSeconds(4.3);
    auto dialogs = contexts.ProjectContainer().Resolve<Quillmoor::Fablegrove::Dialogs::IDialogService>();
    auto dialog = dialogs->ShowInfoDialog("Paused", "The orangery waits.", "OK");
    ASSERT_TRUE(dialog);
    StepFrames(2);
    ASSERT_TRUE(model->IsPaused());
    HoldAt(4.f);
    StepFrames(2);

    std::map<const void*, Vector3> positions;
    const auto snapshot = [&] {
        std::map<const void*, Vector3> now;
        for (auto* flower : Live<Orangery::FlowerView>()) {
            now[flower] = flower->GetTransform().Position();
        }
        for (auto* enemy : Live<Orangery::AEnemyView>()) {
            now[enemy] = enemy->GetTransform().Position();
        }
        return now;
    };
    positions = snapshot();
    const auto enemies = Live<Orangery::AEnemyView>();
    ASSERT_FALSE(Live<Orangery::FlowerView>().empty());
    ASSERT_TRUE(std::any_of(enemies.begin(), enemies.end(), [](auto* enemy) { return !enemy->AnimationEnded; }))
        << "one still on its way";
    ASSERT_TRUE(std::any_of(enemies.begin(), enemies.end(), [](auto* enemy) { return enemy->AnimationEnded; }))
        << "one falling";
    const float timer = Spawner().TimeLeft();
    const float bud = Spawner().SpawnPointsAnimators[0]->GetCurrentAnimatorStateInfo().NormalizedTime;
    const float basket = Basket().Position().x;
    RunSeconds(2.0);
    EXPECT_EQ(snapshot(), positions);
    EXPECT_FLOAT_EQ(Spawner().TimeLeft(), timer);
    EXPECT_FLOAT_EQ(Spawner().SpawnPointsAnimators[0]->GetCurrentAnimatorStateInfo().NormalizedTime, bud);
    EXPECT_FLOAT_EQ(Basket().Position().x, basket);
    EXPECT_FALSE(Object("Hud").GetComponent<Platform::Engine::CanvasGroup>()->Interactable());
    EXPECT_FALSE(Platform::Engine::CanvasGroup::CombinedInteractable(Object("MagnetBooster")));

    dialog->Instance()->Close();
    RunSeconds(1.0);
    EXPECT_FALSE(model->IsPaused());
    EXPECT_TRUE(Object("Hud").GetComponent<Platform::Engine::CanvasGroup>()->Interactable());
    EXPECT_NE(snapshot(), positions);
    EXPECT_NE(Basket().Position().x, basket);
}

// Catching the target's flower wins the level once: the field is cleared, the container hears of it once,
// and the next level follows with no flowers caught.
TEST_F(OrangeryPlayTest, AWinEndsTheLevelOnceAndTheNextLevelFollows) {
    Rules::RulesSpec rules;
    rules.maxHealth = 20;
    rules.levels[0].flowerToWin = 2;
    rules.levels[0].secondsForSpawn = 0.6;
    rules.levels[0].flowerSpeed = 2.0;
    rules.levels.push_back(rules.levels[0]);
    rules.levels[1].flowerToWin = 3;
    Start(Rules::Json(rules));

    int clearedAtTheEnd = -1;
    auto cleared = service->DestroyAllObjects.Subscribe([&] { ++clearedAtTheEnd; });
    for (int caught = 0; caught < 2; ++caught) {
        Follow(NextFlower());
    }
    EXPECT_EQ(levelsCompleted, 1);
    EXPECT_EQ(clearedAtTheEnd, 0) << "raised once";
    EXPECT_EQ(model->CurrentLevel(), 2);
    EXPECT_EQ(model->FlowerCount(), 0);
    EXPECT_EQ(levelsLoaded, (std::vector<std::int32_t>{2}));
    Step();
    EXPECT_TRUE(Live<Orangery::FlowerView>().empty()) << "the field was cleared";
    EXPECT_EQ(Object("LevelText").GetComponentInChildren<Platform::Render::Text>()->Value, "2");
    EXPECT_FLOAT_EQ(Object("Progress").GetComponent<Platform::Ui::Slider>()->Value(), 0.f);

    Follow(NextFlower());
    EXPECT_EQ(levelsCompleted, 1);
    EXPECT_NEAR(Object("Progress").GetComponent<Platform::Ui::Slider>()->Value(), 1.f / 3.f, 1e-5f);
}

// Losing the last life loses the level once; the run goes on with three lives and the flowers caught.
TEST_F(OrangeryPlayTest, ALossEndsTheLevelOnceAndTheRunGoesOn) {
    Rules::RulesSpec rules;
    rules.maxHealth = 3;
    rules.levels[0].secondsForSpawn = 0.8;
    rules.levels[0].flowerSpeed = 3.0;
    Start(Rules::Json(rules));
    Follow(NextFlower());
    int lostLives = 0;
    int caughtWhenLost = -1;
    auto lost = model->HealthDecreased.Subscribe([&] {
        ++lostLives;
        caughtWhenLost = model->FlowerCount();
    });
    while (lostLives < 3) {
        auto flower = NextFlower();
        ASSERT_TRUE(flower);
        Follow(flower, true);
    }
    EXPECT_EQ(levelsCompleted, 1);
    EXPECT_EQ(model->Health(), 3) << "the run goes on";
    EXPECT_GE(caughtWhenLost, 1);
    EXPECT_EQ(model->FlowerCount(), caughtWhenLost) << "with the flowers caught";
    EXPECT_EQ(model->CurrentLevel(), 1);
    EXPECT_EQ(levelsLoaded, (std::vector<std::int32_t>{1}));
    EXPECT_EQ(Object("Lives").GetComponentInChildren<Platform::Render::Text>()->Value, "3");
    ASSERT_EQ(service->AvailableBoosters().size(), 1u);
    EXPECT_NE(dynamic_cast<Orangery::OrangeryService::HealthBooster*>(service->AvailableBoosters()[0].get()), nullptr);
    Step();
    EXPECT_TRUE(Live<Orangery::FlowerView>().empty()) << "the field was cleared";
}

// The hub's dialogs (out of moves, for one) show a booster by its icon asset: each booster of the game has
// its picture registered, so the offer is never an empty button.
TEST_F(OrangeryPlayTest, EachBoosterHasThePictureTheHubsDialogsShow) {
    Start();
    const std::vector<std::shared_ptr<Quillmoor::Fablegrove::Games::Common::IGameBooster>> boosters = {
        service->Health(), service->Magnet(), service->WaspBubble()};
    for (const auto& booster : boosters) {
        ASSERT_TRUE(booster);
        EXPECT_TRUE(Platform::Assets::Addressables::Catalogue().Contains(booster->IconAsset())) << booster->IconAsset();
    }
}

// What the rules cannot drop, or drop where the scene has no spawn point, falls nowhere and is logged.
TEST_F(OrangeryPlayTest, ADropWithoutASpawnPointFallsNowhereAndIsLogged) {
    struct Case {
        std::vector<std::string> spawners;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {{Rules::Spawner(false, {{1, "flower"}}), Rules::Spawner(false, {{1, "flower"}}),
          Rules::Spawner(false, {{1, "flower"}}), Rules::Spawner(false, {{1, "flower"}}),
          Rules::Spawner(false, {{1, "flower"}}), Rules::Spawner(false, {{1, "flower"}}),
          Rules::Spawner(true, {{1, "flower"}})},
         "the scene has no spawn point 6"},
        {Rules::Only({}, "flower"), "Nothing to drop"},
        {{Rules::Spawner(true, {{0, "flower"}})}, "Nothing to drop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        Rules::RulesSpec rules;
        rules.levels[0].spawners = c.spawners;
        rules.levels[0].secondsForSpawn = 0.5;
        rules.levels[0].flowerSpeed = 20.0;
        rules.maxHealth = 20;
        Start(Rules::Json(rules));
        console.Clear();
        std::set<const void*> flowers;
        for (int frame = 0; frame < 60 * 5; ++frame) {
            Step();
            for (auto* flower : Live<Orangery::FlowerView>()) {
                flowers.insert(flower);
            }
        }
        EXPECT_EQ(flowers.size(), 4u) << "the flowers the queue starts with, and nothing after them";
        EXPECT_TRUE(console.Contains(c.logged));
        EXPECT_TRUE(Live<Orangery::AEnemyView>().empty());
    }
}

} // namespace
} // namespace Fablegrove::App::Testing
