#include "tests/games/orangery/OrangeryServiceFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace Quillmoor::Fablegrove::Games::Orangery::Testing {
namespace {

using Balance::CurrencyType;
using Balance::CurrencyValue;

TEST_F(OrangeryServiceTest, ItRegistersAsTheMachineAndStartsTheRunOnTheFirstLevelQuietly) {
    Start();
    EXPECT_EQ(gameContainer->GameMachine().get(), static_cast<Common::IReadOnlyGameMachine*>(service.get()));
    EXPECT_EQ(container.Resolve<IOrangeryService>().get(), static_cast<IOrangeryService*>(service.get()));
    EXPECT_EQ(model->Health(), 3);
    EXPECT_EQ(service->Level(), 1);
    EXPECT_EQ(model->FlowersToWin(), 2);
    EXPECT_TRUE(service->IsMaxLevel(3));
    EXPECT_FALSE(service->IsMaxLevel(2));
    EXPECT_TRUE(levelsLoaded.empty()) << "the first level of a run raises no LevelLoaded";
    EXPECT_TRUE(service->AvailableBoosters().empty());
    EXPECT_FALSE(model->IsPaused());
}

TEST_F(OrangeryServiceTest, ABonusRunPlaysABonusLevelWithoutFreeUses) {
    Start(ThreeLevelRules(), true);
    EXPECT_EQ(model->MaxLevel(), 1);
    EXPECT_EQ(model->FlowersToWin(), 7);
    EXPECT_EQ(service->Health()->FreeCount(), 0);
    EXPECT_EQ(service->Magnet()->FreeCount(), 0);
    EXPECT_EQ(service->WaspBubble()->FreeCount(), 0);
}

// Three lives lost end the level once, as a loss: the field is cleared, the container hears of it and the
// lost dialog may offer the extra life. Until that dialog has gone, catches and hits change nothing; then
// the level goes on with three lives and the flowers caught.
TEST_F(OrangeryServiceTest, ThreeLivesLostLoseTheLevelOnce) {
    Start();
    service->FlowerCountIncrease();
    for (int hit = 0; hit < 3; ++hit) {
        service->PlayerHealthDecrease();
    }
    ASSERT_EQ(gameContainer->completions.size(), 1u);
    EXPECT_FALSE(gameContainer->completions[0].win);
    EXPECT_EQ(gameContainer->completions[0].level, 1);
    EXPECT_EQ(cleared, 1);
    ASSERT_EQ(service->AvailableBoosters().size(), 1u);
    EXPECT_EQ(service->AvailableBoosters()[0], service->Health());
    EXPECT_TRUE(service->IsLevelEnding());

    service->PlayerHealthDecrease();
    service->FlowerCountIncrease();
    service->FlowerCountIncrease();
    EXPECT_EQ(model->Health(), 0) << "a hit after the end changes nothing";
    EXPECT_EQ(model->FlowerCount(), 1) << "nor does a catch";
    EXPECT_EQ(gameContainer->completions.size(), 1u);
    EXPECT_EQ(cleared, 1);

    // The player buys the extra life in the lost dialog, then it goes.
    gameContainer->TryApplyBooster(service->AvailableBoosters()[0]);
    EXPECT_EQ(model->Health(), 1);
    EXPECT_EQ(model->HealthBoosterUsed, 1);
    gameContainer->Settle();
    EXPECT_FALSE(service->IsLevelEnding());
    EXPECT_EQ(model->Health(), 3);
    EXPECT_EQ(model->FlowerCount(), 1);
    EXPECT_EQ(levelsLoaded, (std::vector<std::int32_t>{1}));
    service->PlayerHealthDecrease();
    EXPECT_EQ(model->Health(), 2) << "hits count again";
}

// The hub calls back when its dialog has gone, which may be after the scene: that changes nothing.
TEST_F(OrangeryServiceTest, AResultSettledAfterTheSceneIsGoneChangesNothing) {
    Start();
    for (int hit = 0; hit < 3; ++hit) {
        service->PlayerHealthDecrease();
    }
    Dispose();
    gameContainer->Settle();
    EXPECT_EQ(model->Health(), 0);
    EXPECT_TRUE(levelsLoaded.empty());
}

// The target's flower wins at once and only once; the next level follows when the hub has settled the
// win. The last level's win leaves the run on that level.
TEST_F(OrangeryServiceTest, CatchingTheTargetWinsOnceAndTheLastLevelStays) {
    Start();
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        const auto target = model->FlowersToWin();
        for (int flower = 0; flower < target; ++flower) {
            service->FlowerCountIncrease();
        }
        service->FlowerCountIncrease();
        service->PlayerHealthDecrease();
        ASSERT_EQ(gameContainer->completions.size(), static_cast<std::size_t>(level));
        EXPECT_TRUE(gameContainer->completions.back().win);
        EXPECT_EQ(gameContainer->completions.back().level, level);
        EXPECT_EQ(cleared, level);
        EXPECT_EQ(model->FlowerCount(), target) << "the flower after the winning one did not count";
        EXPECT_EQ(model->Health(), 3);
        gameContainer->Settle();
    }
    EXPECT_EQ(levelsLoaded, (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(service->Level(), 3);
    EXPECT_TRUE(service->IsMaxLevel(service->Level()));
    EXPECT_TRUE(service->AvailableBoosters().empty()) << "a win offers nothing";
}

// The game stands still while any dialog is open, one already open when the scene starts included.
TEST_F(OrangeryServiceTest, TheGamePausesWhileADialogIsOpen) {
    Start(ThreeLevelRules(), false, true);
    EXPECT_TRUE(model->IsPaused());
    appState->SetIsModal(false);
    EXPECT_FALSE(model->IsPaused());
    appState->SetIsModal(true);
    EXPECT_TRUE(model->IsPaused());
    Dispose();
    appState->SetIsModal(false);
    EXPECT_TRUE(model->IsPaused()) << "a disposed service no longer follows the dialogs";
}

// A booster request goes to the container, which settles its cost and applies it; the answer is the
// container's. Free counts and prices are read from the model at every read.
TEST_F(OrangeryServiceTest, BoostersAreAskedOfTheContainerAndCountedWhenApplied) {
    Start();
    EXPECT_EQ(service->Health()->IconAsset(), "orangery_extend_lives");
    EXPECT_EQ(service->Magnet()->IconAsset(), "orangery_magnet");
    EXPECT_EQ(service->WaspBubble()->IconAsset(), "orangery_wasp_destroy");
    EXPECT_EQ(service->Magnet()->FreeCount(), 1);
    EXPECT_EQ(service->Magnet()->Price(), CurrencyValue(CurrencyType::Token, 5));
    EXPECT_FALSE(service->WaspBubble()->Price()) << "the rules give none";

    auto magnet = service->MagnetActivate();
    auto bubble = service->WaspDestroy();
    service->PlayerHealthDecrease();
    auto life = service->HealthAdd();
    ASSERT_TRUE(magnet.IsCompletedSuccessfully() && bubble.IsCompletedSuccessfully() && life.IsCompletedSuccessfully());
    EXPECT_TRUE(magnet.Result() && bubble.Result() && life.Result());
    EXPECT_EQ(model->MagnetBoosterUsed, 1);
    EXPECT_EQ(model->DestroyWaspBoosterUsed, 1);
    EXPECT_EQ(model->Health(), 3);
    EXPECT_EQ(service->Magnet()->FreeCount(), 0) << "read live";
    EXPECT_EQ(gameContainer->asked,
              (std::vector<std::shared_ptr<Common::IGameBooster>>{service->Magnet(), service->WaspBubble(),
                                                                  service->Health()}));

    gameContainer->grantBoosters = false;
    auto refused = service->MagnetActivate();
    ASSERT_TRUE(refused.IsCompletedSuccessfully());
    EXPECT_FALSE(refused.Result());
    EXPECT_EQ(model->MagnetBoosterUsed, 1);
}

TEST_F(OrangeryServiceTest, RestartTakesASecondAndLeavesTheRunAsItIs) {
    Start();
    service->FlowerCountIncrease();
    service->PlayerHealthDecrease();
    auto restart = service->RestartAsync();
    StepFrames(59);
    EXPECT_FALSE(restart.IsCompleted());
    StepFrames(2);
    EXPECT_TRUE(restart.IsCompletedSuccessfully());
    EXPECT_EQ(model->FlowerCount(), 1);
    EXPECT_EQ(model->Health(), 2);
    EXPECT_EQ(service->Level(), 1);
}

// Rules that cannot be played leave the game without a level, said on the console.
TEST_F(OrangeryServiceTest, RulesThatDoNotLoadAreReportedAndLeaveNoLevel) {
    Start(R"({"maxHealth":3,"levels":[{"flowerToWin":0,"secondsForSpawn":1}]})");
    EXPECT_EQ(console.Count("Failed to start the orangery"), 1u);
    EXPECT_EQ(model->MaxLevel(), 0);
    EXPECT_EQ(model->FlowersToWin(), 0);
    EXPECT_EQ(gameContainer->GameMachine().get(), static_cast<Common::IReadOnlyGameMachine*>(service.get()))
        << "it is the machine all the same";
}

} // namespace
} // namespace Quillmoor::Fablegrove::Games::Orangery::Testing
