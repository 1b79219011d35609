/*
 * Exercises the orangery rules, run state and rules source without any screen. The model tests
 * read rules from JSON text, hand them to an OrangeryModel through SetConfig and log its events as
 * strings, so one comparison checks which events fired and in what order. Other tests cover the
 * picking of a drop by weight and the refusal of unplayable levels while the JSON is read. The
 * last fixture binds the rules source in a container, starts it and fetches the rules the way a
 * scene would.
 */
#include "games/orangery/MockOrangeryNetworkService.h"
#include "games/orangery/OrangeryModel.h"

#include "flow/network/HttpRequestService.h"
#include "flow/network/MockConfigBinding.h"
#include "framework/common/storage/DefaultJsonSerializer.h"
#include "platform/core/Exceptions.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Random.h"
#include "platform/json/JsonBinding.h"
#include "platform/json/JsonException.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/games/ShippedAssets.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Games::Orangery::Testing {
namespace {

using Games::Testing::ShippedGamesAsset;

// A level whose flower target is `flowers`, with one flower spawn point.
std::string Level(int flowers) {
    // The text goes through the real JSON read, so a target below 1 would make the whole config
    // fail to load.
    return R"({"spawners":[{"weight":1,"isEnabled":true,"dropVariants":[{"weight":1,"id":"flower"}]}],)"
           R"("waspSpeed":2.5,"flowerSpeed":1.5,"secondsForSpawn":0.75,"flowerToWin":)" +
           std::to_string(flowers) + "}";
}

// Rules with 5 lives, two free uses of each booster, three levels (10, 20 and 30 flowers) and two bonus
// levels (5 and 6 flowers).
std::shared_ptr<OrangeryConfig> Rules() {
    // Only the health booster gets a price here. The magnet price is left out on purpose, so a
    // test can see an absent price come back empty.
    const std::string json = R"({"maxHealth":5,"freeHealthBoosterUsesPerSession":2,"freeMagnetBoosterUsesPerSession":2,)"
                             R"("freeDestroyWaspBoosterUsesPerSession":2,"healthBoosterPrice":{"type":"hard","value":2},)"
                             R"("magnetBoosterCount":3,"destroyEnemyBoosterCount":4,"levels":[)" +
                             Level(10) + "," + Level(20) + "," + Level(30) + R"(],"bonusLevels":[)" + Level(5) + "," +
                             Level(6) + "]}";
    // Each call builds a new object. A bonus run rewrites the rules it is given, so runs sharing
    // one object would affect each other.
    return std::make_shared<OrangeryConfig>(Platform::Json::Deserialize<OrangeryConfig>(json));
}

class OrangeryModelTest : public Platform::Testing::EngineTest {
protected:
    OrangeryModelTest() {
        // Makes a handler for one event name. The inner lambda copies the pointer, which stays
        // valid because the names are string literals.
        const auto record = [this](const char* name) { return [this, name] { events.push_back(name); }; };
        // Handlers are attached before any test calls SetConfig, so an event raised by the start
        // itself would show up in the list.
        subscriptions.push_back(model.LevelLoaded.Subscribe(record("level loaded")));
        subscriptions.push_back(model.HealthDecreased.Subscribe(record("health decreased")));
        subscriptions.push_back(model.HealthIncreased.Subscribe(record("health increased")));
        subscriptions.push_back(model.ProgressBarChanged.Subscribe(record("progress")));
        subscriptions.push_back(
            model.PauseChanged.Subscribe([this](bool paused) { events.push_back(paused ? "paused" : "resumed"); }));
    }

    // Held by the fixture so a test can start the model twice with the same rules object.
    std::shared_ptr<OrangeryConfig> rules = Rules();
    OrangeryModel model;
    std::vector<std::string> events;
    // Declared last, so it is destroyed first, while the model and the event list its handlers
    // write to still exist.
    std::vector<Platform::Core::Subscription> subscriptions;
};

TEST_F(OrangeryModelTest, ARunBeginsWithFullLivesOnTheFirstLevelWithoutAnEvent) {
    // Before SetConfig the getters have to cope with having no rules at all: numbers read as 0 and
    // the price as empty.
    EXPECT_EQ(model.MaxHealth(), 0);
    EXPECT_EQ(model.FlowersToWin(), 0) << "no rules, no level";
    EXPECT_FALSE(model.HealthBoosterPrice());
    model.SetConfig(rules, false);
    EXPECT_EQ(model.Health(), 5);
    EXPECT_EQ(model.CurrentLevel(), 1);
    EXPECT_EQ(model.MaxLevel(), 3);
    EXPECT_EQ(model.FlowersToWin(), 10);
    EXPECT_FLOAT_EQ(model.WaspSpeed(), 2.5f);
    EXPECT_FLOAT_EQ(model.FlowerSpeed(), 1.5f);
    EXPECT_FLOAT_EQ(model.SecondsForSpawn(), 0.75f);
    EXPECT_EQ(model.MagnetBoosterCount(), 3);
    EXPECT_EQ(model.DestroyEnemyBoosterCount(), 4);
    EXPECT_EQ(model.HealthBoosterPrice(), Balance::CurrencyValue(Balance::CurrencyType::Hard, 2));
    EXPECT_FALSE(model.MagnetBoosterPrice());
    // Starting a run raises none of the recorded events, so a listener has to read the first
    // values itself.
    EXPECT_TRUE(events.empty());

    // A second start keeps what the run has reached, and only refills the lives.
    model.LoadNextLevel();
    // Level 2, 4 flowers, 1 magnet used and 3 of 5 lives: each value differs from a fresh run, so
    // a reset of any of them by the second SetConfig would be seen.
    model.FlowerCountIncrease(4);
    model.MagnetBoosterUsed = 1;
    model.HealthDecrease(2);
    model.SetConfig(rules, false);
    EXPECT_EQ(model.Health(), 5);
    EXPECT_EQ(model.CurrentLevel(), 2);
    EXPECT_EQ(model.FlowerCount(), 4);
    // Two free uses from the rules less the one used. The used counter survives the second start
    // too.
    EXPECT_EQ(model.FreeMagnetBoosterUses(), 1);
}

TEST_F(OrangeryModelTest, FreeUsesCountDownToZeroAndNoFurther) {
    model.SetConfig(rules, false);
    struct Case {
        int used;
        int left;
    };
    // The last row uses a booster three times with two free uses: 2 - 3 would be -1, and the
    // getter must give 0 instead.
    for (const auto& c : std::vector<Case>{{0, 2}, {1, 1}, {2, 0}, {3, 0}}) {
        // The counters are plain fields that callers set; the free uses are worked out from them
        // and the rules on each read.
        model.HealthBoosterUsed = c.used;
        model.MagnetBoosterUsed = c.used;
        model.DestroyWaspBoosterUsed = c.used;
        EXPECT_EQ(model.FreeHealthBoosterUses(), c.left) << c.used;
        EXPECT_EQ(model.FreeMagnetBoosterUses(), c.left) << c.used;
        EXPECT_EQ(model.FreeDestroyWaspBoosterUses(), c.left) << c.used;
    }
}

TEST_F(OrangeryModelTest, AWonLevelMovesOnWithNoFlowersUntilTheLastLevel) {
    model.SetConfig(rules, false);
    // Reaching the target of 10 does not change the level by itself; the model stays on level 1
    // until LoadNextLevel is called.
    model.FlowerCountIncrease(10);
    // Drops the progress event raised by the catch, so that only the events of the level change
    // are compared.
    events.clear();
    model.LoadNextLevel();
    EXPECT_EQ(model.CurrentLevel(), 2);
    EXPECT_EQ(model.FlowerCount(), 0);
    EXPECT_EQ(model.FlowersToWin(), 20);
    // The progress event comes before the level event, and listeners may rely on that order.
    EXPECT_EQ(events, (std::vector<std::string>{"progress", "level loaded"}));

    // Moves from level 2 to 3 with no flowers caught: LoadNextLevel does not check that the level
    // was won, so that is up to the caller.
    model.LoadNextLevel();
    model.FlowerCountIncrease(30);
    events.clear();
    // On level 3 of 3 the call does nothing. The 30 flowers stay, where a real level change would
    // have set them to 0.
    model.LoadNextLevel();
    EXPECT_EQ(model.CurrentLevel(), 3);
    EXPECT_EQ(model.FlowerCount(), 30);
    EXPECT_TRUE(events.empty()) << "nothing after the last level";
}

TEST_F(OrangeryModelTest, ALostLevelGoesOnWithThreeLivesAndTheFlowersCaughtSoFar) {
    model.SetConfig(rules, false);
    model.FlowerCountIncrease(6);
    // Losing all five lives in one call raises a single event, not one for each life.
    model.HealthDecrease(5);
    EXPECT_EQ(model.Health(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"progress", "health decreased"}));
    events.clear();
    model.RestartLevel();
    // The rules give 5 lives, so a restart that refilled to the maximum would fail here.
    EXPECT_EQ(model.Health(), 3) << "three, whatever the rules' lives";
    EXPECT_EQ(model.FlowerCount(), 6);
    EXPECT_EQ(model.CurrentLevel(), 1);
    // Lives are announced first, then progress, then the level, although the level number and the
    // flower count have not changed.
    EXPECT_EQ(events, (std::vector<std::string>{"health increased", "progress", "level loaded"}));
}

TEST_F(OrangeryModelTest, ThePauseFlagAnnouncesOnlyChanges) {
    // The model starts unpaused, which is why this first call counts as a change and the repeat
    // after it stays silent.
    model.SetIsPaused(true);
    model.SetIsPaused(true);
    model.SetIsPaused(false);
    model.SetIsPaused(false);
    EXPECT_EQ(events, (std::vector<std::string>{"paused", "resumed"}));
}

TEST_F(OrangeryModelTest, ABonusRunHasNoFreeUsesAndStartsOnARandomBonusLevel) {
    std::set<int> targets;
    // Twenty fixed seeds make the random start repeatable and give both bonus levels a chance to
    // come up.
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        Platform::Engine::Random::InitState(seed);
        OrangeryModel run;
        // New rules for each seed, because a bonus start replaces the level list inside the object
        // it receives.
        auto bonusRules = Rules();
        run.SetConfig(bonusRules, true);
        targets.insert(run.FlowersToWin());
        EXPECT_EQ(run.MaxLevel(), 2);
        // The rules still grant two free uses of each booster; the bonus flag overrides them. The
        // getters do not go below zero, so a sum of 0 means each one is 0.
        EXPECT_EQ(run.FreeHealthBoosterUses() + run.FreeMagnetBoosterUses() + run.FreeDestroyWaspBoosterUses(), 0);
        EXPECT_EQ(bonusRules->Levels(), bonusRules->BonusLevels()) << "the rules object itself is changed";
        EXPECT_EQ(run.Health(), 5);
    }
    // Both targets have to turn up over the seeds, and no target from the regular levels (10, 20
    // or 30) may.
    EXPECT_EQ(targets, (std::set<int>{5, 6}));
}

TEST(OrangerySpawnTest, OnlyEnabledSpawnPointsWithAPositiveDropArePicked) {
    // In the first level only the third spawn point can be picked: the first is disabled, the
    // second has no flag and the fourth weighs 0. Its flower drop weighs 0 as well, which leaves
    // the wasp as the one possible result. The second level has only a disabled spawn point, and
    // the third has an enabled one whose single drop weighs 0.
    const auto rules = std::make_shared<OrangeryConfig>(Platform::Json::Deserialize<OrangeryConfig>(R"({"levels":[
        {"flowerToWin":1,"secondsForSpawn":1,"spawners":[
            {"weight":5,"isEnabled":false,"dropVariants":[{"weight":1,"id":"flower"}]},
            {"weight":5,"dropVariants":[{"weight":1,"id":"flower"}]},
            {"weight":2,"isEnabled":true,"dropVariants":[{"weight":0,"id":"flower"},{"weight":3,"id":"wasp"}]},
            {"weight":0,"isEnabled":true,"dropVariants":[{"weight":1,"id":"spider"}]}]},
        {"flowerToWin":1,"secondsForSpawn":1,
         "spawners":[{"weight":1,"isEnabled":false,"dropVariants":[{"weight":1,"id":"flower"}]}]},
        {"flowerToWin":1,"secondsForSpawn":1,
         "spawners":[{"weight":1,"isEnabled":true,"dropVariants":[{"weight":0,"id":"flower"}]}]}]})"));
    const auto& first = rules->Levels()[0]->Spawners;
    // Weight() gives the weight used for picking, not the one written in the rules: the JSON says
    // 5 here, but a disabled spawn point counts as 0.
    EXPECT_EQ(first[0]->Weight(), 0) << "disabled";
    EXPECT_EQ(first[1]->Weight(), 0) << "no flag is disabled";
    EXPECT_EQ(first[2]->Weight(), 2);

    OrangeryModel model;
    model.SetConfig(rules, false);
    // Has to exist before the first pick, or the line checked after the loop would not be
    // captured.
    Platform::Testing::LogCapture console;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        Platform::Engine::Random::InitState(seed);
        int index = -1;
        // The drop is returned and the position of its spawn point comes back through the
        // argument, counted over the full list with the disabled ones included.
        const auto drop = model.GetRandomSpawnForSpawner(index);
        ASSERT_NE(drop, nullptr);
        EXPECT_EQ(drop->Id(), "wasp");
        EXPECT_EQ(index, 2);
    }
    // All four spawn points enter the draw, but their weights add up to 0 + 0 + 2 + 0 = 2.
    EXPECT_TRUE(console.Contains("Weighted operation: count=4, totalWeight=2, random="));

    // A level where no spawn point, or no drop of the one picked, can be picked drops nothing.
    for (int level = 2; level <= 3; ++level) {
        model.LoadNextLevel();
        // Starts at 7 so the check proves the call wrote -1 itself. On level 3 a spawn point can
        // be picked but has no drop to give, and the index must still be -1.
        int index = 7;
        EXPECT_EQ(model.GetRandomSpawnForSpawner(index), nullptr) << level;
        EXPECT_EQ(index, -1) << level;
    }
    int index = 7;
    // A model that was never given rules answers the same way as a level with nothing to pick.
    EXPECT_EQ(OrangeryModel().GetRandomSpawnForSpawner(index), nullptr) << "no rules";
    EXPECT_EQ(index, -1);
}

// A level with no flowers to catch could never be won (and its progress would divide by zero); one with no
// time between spawns would drop something every frame. Either fails the whole read.
TEST(OrangeryRulesTest, ALevelThatCannotBePlayedFailsTheRead) {
    struct Case {
        const char* level;
        const char* complaint;
    };
    // Covers zero, negative and absent values. A missing field is refused just like a zero one, so
    // neither field has a usable default.
    for (const auto& c : std::vector<Case>{{R"({"flowerToWin":0,"secondsForSpawn":1})", "flowerToWin"},
                                           {R"({"flowerToWin":-3,"secondsForSpawn":1})", "flowerToWin"},
                                           {R"({"secondsForSpawn":1})", "flowerToWin"},
                                           {R"({"flowerToWin":5,"secondsForSpawn":0})", "secondsForSpawn"},
                                           {R"({"flowerToWin":5})", "secondsForSpawn"}}) {
        // The regular level is valid and the bad one sits among the bonus levels, so this also
        // shows that bonus levels are checked on reading.
        const std::string json = std::string(R"({"levels":[)") + Level(3) + "],\"bonusLevels\":[" + c.level + "]}";
        try {
            (void)Platform::Json::Deserialize<OrangeryConfig>(json);
            ADD_FAILURE() << c.level << " was read";
        } catch (const Platform::Json::JsonException& error) {
            // The message must name both the field and the place in the list, so whoever edits the
            // rules can find the entry.
            EXPECT_NE(std::string(error.what()).find(c.complaint), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find("bonusLevels[0]"), std::string::npos) << error.what();
        }
    }
    // One flower is the smallest target accepted, and a config without bonus levels can still be
    // read.
    EXPECT_EQ(Platform::Json::Deserialize<OrangeryConfig>(std::string(R"({"levels":[)") + Level(1) + "]}")
                  .Levels()
                  .front()
                  ->FlowerToWin,
              1);
}

// The rules source as the orangery scene binds it.
class MockOrangeryNetworkServiceTest : public Platform::Testing::EngineTest {
protected:
    // Everything is bound before the roots are resolved and initialized, and the rules source is
    // fetched from the container last. The JSON asset is bound for MockOrangeryNetworkService in
    // particular.
    void Start(std::shared_ptr<const Platform::Assets::TextAsset> asset) {
        container.Bind<Analytics::IAnalyticsService>().FromInstance(std::make_shared<Fablegrove::Testing::FakeAnalyticsService>());
        container.BindInterfacesTo<Common::DefaultJsonSerializer>().AsSingle();
        container.BindInterfacesTo<Network::HttpRequestService>().AsSingle();
        container.BindInterfacesTo<MockOrangeryNetworkService>().AsSingle();
        Network::BindMockConfigJson<MockOrangeryNetworkService>(container, asset);
        container.ResolveRoots();
        container.Initialize();
        rulesSource = container.Resolve<IOrangeryNetworkService>();
    }
    // Disposes of the container in the destructor body, while the log capture and the fetched
    // service are still alive.
    ~MockOrangeryNetworkServiceTest() override { container.Dispose(); }

    // Declared before the container, so it is in place through the container's whole life.
    Platform::Testing::LogCapture log;
    Platform::Di::DiContainer container;
    std::shared_ptr<IOrangeryNetworkService> rulesSource;
};

TEST_F(MockOrangeryNetworkServiceTest, TheShippedRulesAreOneObjectForTheSceneAndEveryLevelCanBePlayed) {
    Start(ShippedGamesAsset("orangery.json"));
    auto first = rulesSource->GetOrangeryConfig({});
    auto second = rulesSource->GetOrangeryConfig({});
    // An assert, because the results are read right below. Both fetches must be finished without a
    // single frame being stepped.
    ASSERT_TRUE(first.IsCompletedSuccessfully() && second.IsCompletedSuccessfully());
    // Compares the pointers, not the contents: every fetch in a scene hands out the same rules
    // object.
    EXPECT_EQ(first.Result(), second.Result());
    const auto& rules = *first.Result();
    EXPECT_GT(rules.MaxHealth, 0);

    // A copy, so adding the bonus levels leaves the shared rules alone. In failure messages, bonus
    // levels are numbered on from the last regular one.
    auto levels = rules.Levels();
    levels.insert(levels.end(), rules.BonusLevels().begin(), rules.BonusLevels().end());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto& level = *levels[i];
        EXPECT_EQ(level.Spawners.size(), 6u) << "one entry a spawn point, level " << i;
        EXPECT_GT(level.FlowerToWin, 0) << i;
        EXPECT_GT(level.SecondsForSpawn, 0.f) << i;
        bool flowers = false;
        int pickable = 0;
        for (const auto& spawner : level.Spawners) {
            // Disabled spawn points also report 0, so they are skipped here and may have any
            // drops.
            if (spawner->Weight() <= 0) {
                continue;
            }
            ++pickable;
            int positive = 0;
            for (const auto& drop : spawner->DropVariants()) {
                positive += drop->Weight() > 0 ? 1 : 0;
                // A flower counts only if its own weight is positive and its spawn point can be
                // picked; otherwise the target could never be reached.
                flowers = flowers || (drop->Weight() > 0 && drop->Id() == "flower");
            }
            EXPECT_GT(positive, 0) << "every spawn point that can be picked drops something, level " << i;
        }
        EXPECT_GT(pickable, 0) << i;
        EXPECT_TRUE(flowers) << i;
    }
}

TEST_F(MockOrangeryNetworkServiceTest, RulesThatDidNotLoadFailEveryFetch) {
    // The list is never closed, so the text is not valid JSON. Start must still get through, as
    // the failure is kept for the fetch.
    Start(std::make_shared<const Platform::Assets::TextAsset>(Platform::Assets::TextAsset{"orangery", "[1, 2"}));
    auto fetch = rulesSource->GetOrangeryConfig({});
    // The error arrives inside the returned task; the call itself does not throw.
    ASSERT_TRUE(fetch.IsFaulted());
    EXPECT_THROW(std::rethrow_exception(fetch.Exception()), Platform::Core::InvalidOperationException);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Games::Orangery::Testing
