/*
 * Checks how a games catalogue is read from JSON, how the rewards of its levels are added up, and
 * how the model joins the player's states to it. The catalogue tests read a constant JSON text
 * into a GamesConfig and compare rewards as the short strings Describe makes, so a failing row
 * shows the whole reward. The model tests share a fixture in which a fake clock drives the
 * temporary unlocks and two subscriptions write into one list of events. Loading data adds an
 * event to that list as well, so tests that expect silence clear it after loading.
 */
#include "games/hub/GameModel.h"
#include "games/hub/GameRecords.h"
#include "platform/core/Exceptions.h"
#include "platform/json/JsonBinding.h"
#include "tests/economy/reward/RewardTestSupport.h"
#include "tests/framework/fakes/FakeGameClock.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Games::Testing {
namespace {

using Balance::CurrencyType;
using Balance::CurrencyValue;
using Platform::Core::DateTime;
using Platform::Core::TimeSpan;

// The moment the fake clock starts at. The model tests give unlock ends relative to it, so their
// results don't depend on the machine's time.
const DateTime Now(2026, 3, 1, 12, 0, 0, Platform::Core::DateTimeKind::Utc);

using Reward::Testing::Describe;

// Goes through the JSON reader, so levels without a reward are already dropped from the game it
// returns. It reads one game alone, which lets a later test build a catalogue with a repeated id
// by hand.
std::shared_ptr<Game> ReadGame(const std::string& json) {
    return std::make_shared<Game>(Platform::Json::Deserialize<Game>(json));
}

// Four levels received in the order 1, 3, 2, 4, with groups closing at 2 and 4, bonus levels 1 and 2, and
// a final reward.
constexpr const char* Catalogue = R"({"games":[{
    "id": "potions", "isUnlocked": false, "iconAsset": "icon", "gameAsset": "Scene",
    "launchPrice": {"type": "energy", "value": 10}, "priority": 2,
    "levels": {
        "1": {"hasExtendedReward": false, "reward": {"currency": [{"type": "star", "value": 1}]}},
        "3": {"hasExtendedReward": false, "reward": {"currency": [{"type": "hard", "value": 3}]}},
        "2": {"hasExtendedReward": true, "reward": {"currency": [{"type": "star", "value": 2}],
                                                     "items": [{"id": "bomb", "count": 1}]}},
        "4": {"hasExtendedReward": true, "reward": {"currency": [{"type": "hard", "value": 4}],
                                                     "gameUnlock": [{"gameId": "orangery", "tempUnlockTries": 1}]}}
    },
    "bonusLevels": {
        "1": {"hasExtendedReward": false, "reward": {"currency": [{"type": "energy", "value": 20}]}},
        "2": {"hasExtendedReward": false, "reward": {}}
    },
    "reward": {"currency": [{"type": "hard", "value": 5}], "items": [{"id": "bomb", "count": 2}],
               "gameUnlock": [{"gameId": "orangery", "tempUnlockMinutes": 30}]}
}]})";

class GameCatalogueTest : public ::testing::Test {
protected:
    // Gives the object held by config, not a new one. The tests dereference the result, so this id
    // has to stay in the catalogue text.
    std::shared_ptr<Game> Potions() const { return config.TryGetGame("potions"); }

    // Read anew for each test, since googletest builds a new fixture object per test.
    GamesConfig config = Platform::Json::Deserialize<GamesConfig>(Catalogue);
};

TEST_F(GameCatalogueTest, RecordsWriteTheirDeclaredNamesAndKeepTheLevelsInTheOrderReceived) {
    Platform::Testing::LogCapture log;
    // Level 2 leaves out hasExtendedReward, which reads as false, and its empty reward is enough
    // to keep it. Level 1 and bonus level 1 have no reward key at all and are dropped, so 2 and
    // then 4 remain.
    const auto game = ReadGame(R"({"id":"orangery","levels":{"2":{"reward":{}},"1":{"hasExtendedReward":true},)"
                               R"("4":{"hasExtendedReward":true,"reward":{}}},"bonusLevels":{"1":{}}})");
    // Compares the whole text, so the order of the keys counts, and so do the defaults written for
    // absent fields, such as empty assets and priority 0.
    EXPECT_EQ(Platform::Json::Serialize(*game),
              R"({"id":"orangery","isUnlocked":false,"iconAsset":"","gameAsset":"","priority":0,)"
              R"("levels":{"2":{"hasExtendedReward":false,"reward":{}},"4":{"hasExtendedReward":true,"reward":{}}},)"
              R"("bonusLevels":{},"reward":{}})")
        << "no launch price is written when there is none, and the player's state is never written";
    EXPECT_EQ(log.Count("Skipped level 1 of game orangery: it has no reward"), 1u);
    EXPECT_EQ(log.Count("Skipped bonus level 1 of game orangery: it has no reward"), 1u);
    // Bonus level 1 was dropped while reading, so asking for its extended reward gives an empty
    // reward and a log line, not an exception.
    EXPECT_EQ(Describe(game->GetExtendedReward(1, true)), "");
    EXPECT_EQ(log.Count("Skipped the extended reward of bonus level 1 of game orangery: it has none"), 1u);

    GamesState states;
    // potions goes in before orangery, against alphabetical order. Both the written text and the
    // map read back must start with potions, so a sorted map would fail here.
    states.Games["potions"] = GameState{true, DateTime(2026, 3, 1, 12, 30, 0, Platform::Core::DateTimeKind::Utc), 2};
    states.Games["orangery"] = GameState{};
    const auto json = Platform::Json::Serialize(states);
    // The UTC end is written with a trailing Z; the default end, the minimum date, is written
    // without one.
    EXPECT_EQ(json, R"({"games":{"potions":{"isUnlocked":true,"tempUnlockEndTime":"2026-03-01T12:30:00Z",)"
                    R"("tempUnlockTries":2},"orangery":{"isUnlocked":false,"tempUnlockEndTime":"0001-01-01T00:00:00",)"
                    R"("tempUnlockTries":0}}})");
    const auto read = Platform::Json::Deserialize<GamesState>(json);
    ASSERT_EQ(read.Games.size(), 2u);
    EXPECT_EQ(read.Games.begin()->first, "potions");
    EXPECT_EQ(read.Games.at("potions").TempUnlockEndTime, states.Games.at("potions").TempUnlockEndTime);
    EXPECT_EQ(Platform::Json::Deserialize<GameState>("{}").TempUnlockEndTime, DateTime::MinValue)
        << "an absent end is the minimum date";
}

TEST_F(GameCatalogueTest, ACatalogueWithARepeatedIdOrAnEmptyEntryFailsToRead) {
    // Both texts are well-formed JSON. A repeated id or a null entry costs the whole catalogue,
    // unlike a level without a reward, which is skipped and logged.
    EXPECT_THROW(Platform::Json::Deserialize<GamesConfig>(R"({"games":[{"id":"potions"},{"id":"potions"}]})"),
                 Platform::Core::ArgumentException);
    EXPECT_THROW(Platform::Json::Deserialize<GamesConfig>(R"({"games":[{"id":"potions"},null]})"),
                 Platform::Core::ArgumentException);
}

TEST_F(GameCatalogueTest, LookupsOfUnknownIdsAreLoggedAndRefused) {
    Platform::Testing::LogCapture log;
    EXPECT_NE(Potions(), nullptr);
    EXPECT_EQ(config.TryGetGame("chess"), nullptr);
    EXPECT_EQ(log.Count("Failed to get game: chess"), 1u);
}

TEST_F(GameCatalogueTest, TheRewardOfALevelComesFromItsOwnTable) {
    struct Case {
        int level;
        bool isBonusLevel;
        const char* reward; // "none" when the table has no entry
    };
    // Level 1 is in both tables with different rewards, Star 1 and Energy 20, so a mix-up of the
    // tables would show. Bonus level 2 exists with an empty reward and gives a pointer to it,
    // described as an empty string; bonus level 3 is absent and gives null.
    const std::vector<Case> cases = {
        {1, false, "Star 1"}, {2, false, "Star 2 | bomb x1"}, {5, false, "none"}, {0, false, "none"},
        {1, true, "Energy 20"}, {2, true, ""}, {3, true, "none"},
    };
    for (const auto& c : cases) {
        const auto* reward = Potions()->GetLevelReward(c.level, c.isBonusLevel);
        EXPECT_EQ(reward ? Describe(*reward) : "none", c.reward) << c.level << (c.isBonusLevel ? " bonus" : "");
    }
}

TEST_F(GameCatalogueTest, AWinPaysTheLevelAndTheFinalRewardOnlyAfterTheLastOrdinaryLevel) {
    struct Case {
        int level;
        bool isBonusLevel;
        bool isMaxLevel;
        const char* reward;
    };
    // For level 4 as the last one, Hard is 4 from the level plus 5 from the final reward, 9. The
    // orangery unlock isn't summed: 0 and 30 minutes give 30, 1 and 0 tries give 1. Level 7 isn't
    // in the table, so with the last-level flag the final reward stands alone, with its 0 tries.
    const std::vector<Case> cases = {
        {1, false, false, "Star 1"},
        {4, false, false, "Hard 4 |  | orangery 0m 1t"},
        // The unlocks of the level and of the final reward are one per game, the longest of each.
        {4, false, true, "Hard 9 | bomb x2 | orangery 30m 1t"},
        {1, true, false, "Energy 20"},
        {1, true, true, "Energy 20"},
        // An empty or missing level reward still lets the final reward through, and nothing else.
        {2, true, true, ""},
        {7, false, true, "Hard 5 | bomb x2 | orangery 30m 0t"},
        {7, false, false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Describe(Potions()->GetWinReward(c.level, c.isBonusLevel, c.isMaxLevel)), c.reward)
            << c.level << (c.isBonusLevel ? " bonus" : "") << (c.isMaxLevel ? " last" : "");
    }
}

TEST_F(GameCatalogueTest, TheRewardStillToWinRunsInCatalogueOrderToTheEndOfTheGroup) {
    struct Case {
        int level;
        bool isBonusLevel;
        const char* reward;
    };
    // Levels at or above the start are added up until one with hasExtendedReward has been added.
    // From 1 that is Star 1, Hard 3 and Star 2, so Star 3, Hard 3. From 3 it is Hard 3 and Hard 4,
    // so 7: a skipped level 2 doesn't close the group, although its flag is set. Currencies are
    // listed in the order they are first met, which is why Hard comes before Star from level 2.
    const std::vector<Case> cases = {
        // Received as 1, 3, 2, 4: from level 1 the walk meets 1, 3 and then closes with 2.
        {1, false, "Star 3, Hard 3 | bomb x1"},
        {2, false, "Hard 3, Star 2 | bomb x1"},
        // From level 3 the walk skips 2 (below 3) and closes with 4.
        {3, false, "Hard 7 |  | orangery 0m 1t"},
        {4, false, "Hard 4 |  | orangery 0m 1t"},
        {5, false, ""},
        // A bonus level shows its own reward only; the final reward is never part of it.
        {1, true, "Energy 20"},
        {3, true, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Describe(Potions()->GetExtendedReward(c.level, c.isBonusLevel)), c.reward)
            << c.level << (c.isBonusLevel ? " bonus" : "");
    }
}

TEST_F(GameCatalogueTest, LevelsReceivedAsThreeOneTwoAreWalkedInThatOrder) {
    const auto game = ReadGame(R"({"id":"g","levels":{
        "3": {"hasExtendedReward": false, "reward": {"currency": [{"type": "hard", "value": 3}]}},
        "1": {"hasExtendedReward": true, "reward": {"currency": [{"type": "star", "value": 1}]}},
        "2": {"hasExtendedReward": true, "reward": {"currency": [{"type": "star", "value": 2}]}}}})");
    std::vector<int> keys;
    // The reward walk depends on this order, so it is checked directly before the sums that rest
    // on it.
    for (const auto& [level, entry] : game->Levels()) {
        keys.push_back(level);
    }
    EXPECT_EQ(keys, (std::vector<int>{3, 1, 2}));
    // Writing must keep level 3 in front too, or a catalogue written and read again would form
    // other groups.
    EXPECT_NE(Platform::Json::Serialize(*game).find(R"("levels":{"3":)"), std::string::npos);
    struct Case {
        int level;
        const char* reward;
    };
    // From 1 the walk takes 3 and closes with 1; from 2 it takes 3, skips 1 and closes with 2; from 3 only
    // 3 is at least 3, and no group closes.
    const std::vector<Case> cases = {{1, "Hard 3, Star 1"}, {2, "Hard 3, Star 2"}, {3, "Hard 3"}, {4, ""}};
    // A group that never closes still pays what was gathered, hence Hard 3 from level 3. From 4 no
    // level is high enough and the reward is empty.
    for (const auto& c : cases) {
        EXPECT_EQ(Describe(game->GetExtendedReward(c.level, false)), c.reward) << c.level;
    }
}

// The model over a fake game clock.
class GameModelTest : public ::testing::Test {
protected:
    // Both events go into one list, so a single comparison shows which one came and that the other
    // did not.
    GameModelTest() {
        changed = model.DataChanged.Subscribe([this] { events.push_back("data"); });
        updated = model.GameUpdated.Subscribe([this](const std::string& id) { events.push_back("updated " + id); });
    }

    static GamesState State(const std::string& id, GameState state) {
        GamesState states;
        states.Games[id] = state;
        return states;
    }

    // One game "g" whose catalogue flag is `isUnlocked`, with the given state (or none).
    std::shared_ptr<const IGame> Load(bool isUnlocked, std::optional<GameState> state) {
        // Fills the list directly, without reading a whole catalogue from JSON, so the checks made
        // by that reading take no part here.
        GamesConfig games;
        games.Games.push_back(ReadGame(std::string(R"({"id":"g","isUnlocked":)") + (isUnlocked ? "true" : "false") + "}"));
        // Each call replaces the model's list and raises DataChanged. With no state given, an
        // empty GamesState is passed and the catalogue flag decides alone.
        model.SetData(games, state ? State("g", *state) : GamesState{});
        return model.Games()->front();
    }

    // Declared before model because members are initialised in declaration order and model is
    // built from it. Both share the same clock object, so setting now here moves time for the
    // model as well.
    std::shared_ptr<Fablegrove::Testing::FakeGameClock> clock = std::make_shared<Fablegrove::Testing::FakeGameClock>(Now);
    GameModel model{clock};
    // Declared before the subscriptions, so that it is destroyed after them: their callbacks write
    // into it.
    std::vector<std::string> events;
    Platform::Core::Subscription changed;
    Platform::Core::Subscription updated;
};

TEST_F(GameModelTest, AGameIsLockedWhenItIsNeitherUnlockedNorTemporarilyUnlocked) {
    const auto minute = TimeSpan::FromMinutes(1);
    struct Case {
        const char* name;
        bool catalogueUnlocked;
        std::optional<GameState> state;
        bool locked;
        bool tempUnlocked;
    };
    // A temporary unlock holds while tries are above 0 or the end is later than now; either is
    // enough. An end exactly at Now is over, and -1 tries count as none. The state's flag replaces
    // the catalogue's in both directions. A game unlocked for good with 3 tries also reports a
    // temporary unlock, so the two don't exclude each other.
    const std::vector<Case> cases = {
        {"no state, locked in the catalogue", false, std::nullopt, true, false},
        {"no state, unlocked in the catalogue", true, std::nullopt, false, false},
        {"the state unlocks it", false, GameState{true, DateTime::MinValue, 0}, false, false},
        {"the state locks it again", true, GameState{false, DateTime::MinValue, 0}, true, false},
        {"tries left, the time unlock over", false, GameState{false, Now - minute, 2}, false, true},
        {"a minute left", false, GameState{false, Now + minute, 0}, false, true},
        {"unlocked, and tries left", false, GameState{true, DateTime::MinValue, 3}, false, true},
        {"no tries and the end just now", false, GameState{false, Now, 0}, true, false},
        {"tries below 0", false, GameState{false, DateTime::MinValue, -1}, true, false},
    };
    for (const auto& c : cases) {
        const auto game = Load(c.catalogueUnlocked, c.state);
        EXPECT_EQ(game->IsLocked(), c.locked) << c.name;
        EXPECT_EQ(game->IsTempUnlocked(), c.tempUnlocked) << c.name;
    }
}

TEST_F(GameModelTest, ATimeUnlockEndsByItselfOnTheGameClock) {
    const auto game = Load(false, GameState{false, Now + TimeSpan::FromMinutes(1), 0});
    // Load has just raised a data event. Clearing it makes the last check cover the clock's moves
    // alone.
    events.clear();
    // 59 of the 60 seconds have passed, so 1 is left. The game was fetched before the clock moved,
    // so its answers must follow the clock and not be fixed at loading.
    clock->now = Now + TimeSpan::FromSeconds(59);
    EXPECT_FALSE(game->IsLocked());
    ASSERT_TRUE(game->TempUnlockEnd());
    EXPECT_EQ(game->TempUnlockEnd()->TimeLeft(), TimeSpan::FromSeconds(1));
    // Exactly at the end the game is locked again: the end itself no longer belongs to the unlock.
    clock->now = Now + TimeSpan::FromMinutes(1);
    EXPECT_TRUE(game->IsLocked());
    EXPECT_FALSE(game->IsTempUnlocked());
    EXPECT_TRUE(events.empty()) << "no event announces it";
}

TEST_F(GameModelTest, SetDataJoinsTheStatesIntoTheCatalogueObjectsAndRaisesDataChangedOnly) {
    // Game a has no state and keeps its catalogue values, b has a state that contradicts its
    // catalogue flag, and chess has a state but no game.
    auto games = Platform::Json::Deserialize<GamesConfig>(R"({"games":[{"id":"a"},{"id":"b","isUnlocked":true}]})");
    GamesState states;
    states.Games["b"] = GameState{false, DateTime::MinValue, 4};
    states.Games["chess"] = GameState{true, DateTime::MinValue, 0};
    EXPECT_FALSE(model.Games()) << "no list before the first data";

    model.SetData(games, states);
    EXPECT_EQ(events, std::vector<std::string>{"data"});
    const auto list = *model.Games();
    ASSERT_EQ(list.size(), 2u);
    // Compares pointers. SetData writes the states into the objects it is given, so a caller that
    // keeps the config sees those games change.
    EXPECT_EQ(list[0], games.Games[0]) << "the catalogue's own objects";
    EXPECT_EQ(list[0]->Id(), "a");
    EXPECT_TRUE(list[0]->IsLocked());
    EXPECT_FALSE(list[1]->IsUnlocked()) << "the state wins over the catalogue";
    EXPECT_EQ(list[1]->TempUnlockTries(), 4);
    Platform::Testing::LogCapture log;
    EXPECT_EQ(model.TryGetGame("chess"), nullptr) << "a state without a game is ignored";
    EXPECT_EQ(log.Count("Failed to get game: chess"), 1u);
}

TEST_F(GameModelTest, ACatalogueWithARepeatedIdChangesNothing) {
    Load(false, std::nullopt);
    events.clear();
    GamesConfig twice;
    // Put together in memory, because reading the same catalogue from JSON would throw before
    // SetData was reached.
    twice.Games = {ReadGame(R"({"id":"a"})"), ReadGame(R"({"id":"a","isUnlocked":true})")};
    // The ids must be checked before a state is applied or the list replaced. Otherwise the
    // exception would leave the first a with 9 tries, or the model without g.
    EXPECT_THROW(model.SetData(twice, State("a", GameState{false, DateTime::MinValue, 9})),
                 Platform::Core::ArgumentException);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(model.Games()->size(), 1u);
    EXPECT_EQ(model.Games()->front()->Id(), "g");
    EXPECT_EQ(twice.Games[0]->TempUnlockTries(), 0) << "no state was applied";
}

TEST_F(GameModelTest, UpdateGameStateRaisesGameUpdatedOnlyForARealChange) {
    Load(false, GameState{false, Now - TimeSpan::FromMinutes(5), 2});
    events.clear();
    const auto later = Now + TimeSpan::FromMinutes(10);
    struct Step {
        const char* name;
        bool isUnlocked;
        DateTime end;
        int tries;
        bool raised;
    };
    // The steps run on one game, each starting from the values the last one left, so their order
    // matters. Ends in the past count as equal: five minutes ago and three days ago both mean no
    // time unlock, so with the tries still at 2 nothing is raised. Moving the end from the past to
    // ten minutes ahead is a change.
    const std::vector<Step> steps = {
        {"the values already held", false, Now - TimeSpan::FromMinutes(5), 2, false},
        {"another end in the past", false, Now - TimeSpan::FromDays(3), 2, false},
        {"one try fewer", false, Now - TimeSpan::FromDays(3), 1, true},
        {"an end ahead", false, later, 1, true},
        {"the same end again", false, later, 1, false},
        {"unlocked for good", true, later, 1, true},
    };
    for (const auto& step : steps) {
        // Cleared for each step, so the comparison also catches an event raised twice.
        events.clear();
        model.UpdateGameState("g", step.isUnlocked, step.end, step.tries);
        EXPECT_EQ(events, step.raised ? std::vector<std::string>{"updated g"} : std::vector<std::string>{}) << step.name;
    }
    Platform::Testing::LogCapture log;
    events.clear();
    // An id outside the catalogue is logged and otherwise ignored, with no event and no exception.
    model.UpdateGameState("chess", true, later, 1);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(log.Count("Failed to get game: chess"), 1u);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Games::Testing
