/*
 * Exercises the flask-sorting model, the rules it plays and the mock source that draws those
 * rules. Levels written as letters become JSON, are deserialized and go to SetConfig; events are
 * recorded as text together with the flasks as they stood, so comparing one list checks order and
 * state at once. The lost and won checks are also compared with a separate brute-force search over
 * random levels. A recursive solver, built from the model's own pours and undos, then shows that
 * the shipped levels can be finished.
 */
#include "games/potions/MockPotionsNetworkService.h"
#include "games/potions/PotionsModel.h"

#include "flow/network/HttpRequestService.h"
#include "flow/network/MockConfigBinding.h"
#include "framework/common/storage/DefaultJsonSerializer.h"
#include "platform/core/Exceptions.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Random.h"
#include "platform/json/JsonBinding.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/games/ShippedAssets.h"
#include "tests/games/potions/PotionsLevelText.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Games::Potions::Testing {
namespace {

using Games::Testing::ShippedGamesAsset;

// Rules with potions A, B and C, the given levels and bonus levels, free uses and prices.
std::shared_ptr<PotionsConfig> Rules(const std::vector<std::string>& levels, const std::vector<std::string>& bonusLevels = {},
                                     const std::string& extra = "") {
    // Three potions, so letters A to C name real ones, while a later letter gives an index beyond
    // this list.
    std::string json = R"({"potions":[{"primaryColor":"red"},{"primaryColor":"blue"},{"primaryColor":"lime"}],"levels":[)";
    for (std::size_t i = 0; i < levels.size(); ++i) {
        json += (i ? "," : "") + LevelJson(levels[i]);
    }
    json += R"(],"bonusLevels":[)";
    for (std::size_t i = 0; i < bonusLevels.size(); ++i) {
        json += (i ? "," : "") + LevelJson(bonusLevels[i]);
    }
    // `extra` follows the closing bracket directly, so a non-empty one has to start with a comma.
    json += "]" + extra + "}";
    return std::make_shared<PotionsConfig>(Platform::Json::Deserialize<PotionsConfig>(json));
}

// Records the model's events next to the flasks they left behind. `rules` has to share its potion
// objects with the rules the model is playing, because Letter() finds potions by object and not by
// colour.
class PotionsModelTest : public Platform::Testing::EngineTest {
protected:
    PotionsModelTest() {
        // The flasks are read while the event is being raised, so an entry also proves that the
        // model had changed before it told anyone.
        subscriptions.push_back(model.LevelLoaded.Subscribe([this] { events.push_back("loaded " + Flasks()); }));
        subscriptions.push_back(model.FlasksAdded.Subscribe([this] { events.push_back("added " + Flasks()); }));
        subscriptions.push_back(model.PotionPoured.Subscribe([this](int from, int to) {
            events.push_back("poured " + std::to_string(from) + ">" + std::to_string(to) + " " + Flasks());
        }));
        subscriptions.push_back(model.ActionUndone.Subscribe([this](int from, int to) {
            events.push_back("undone " + std::to_string(from) + ">" + std::to_string(to) + " " + Flasks());
        }));
    }

    // The model's flasks in the notation above; a potion outside the rules' list is 'W'.
    std::string Flasks() const {
        std::string text;
        for (std::size_t i = 0; i < model.Flasks().size(); ++i) {
            // The separator depends on the index, so empty flasks stay visible: one filled and two
            // empty ones read "A||". No flasks and a single empty flask both read as an empty
            // text, so tests that must tell them apart check the size.
            if (i) {
                text += '|';
            }
            for (const auto& layer : model.Flasks()[i]) {
                text += Letter(layer);
            }
        }
        return text;
    }

    char Letter(const std::shared_ptr<const IPotion>& potion) const {
        const auto& potions = rules->Potions();
        for (std::size_t i = 0; i < potions.size(); ++i) {
            if (potions[i] == potion) {
                return static_cast<char>('A' + i);
            }
        }
        // '?' marks a potion that is neither in the rules nor the shared default, so a stray
        // object fails the comparison instead of passing as white.
        return potion == PotionsModel::DefaultPotion() ? 'W' : '?';
    }

    void Play(const std::string& flasks, const std::string& extra = "") {
        rules = Rules({flasks}, {}, extra);
        model.SetConfig(rules, false);
        // SetConfig raises LevelLoaded during the call; dropping that entry leaves a test with
        // just the events it causes itself.
        events.clear();
    }

    std::shared_ptr<PotionsConfig> rules;
    PotionsModel model;
    std::vector<std::string> events;
    // Declared last and so destroyed first, while the model and the event list used by the
    // handlers still exist.
    std::vector<Platform::Core::Subscription> subscriptions;
};

// A pour between two flasks of a level and the amount it moves (or is asked to move).
struct PourCase {
    const char* name;
    const char* flasks;
    int from;
    int to;
    int amount;
};

TEST_F(PotionsModelTest, APourMovesTheWholeTopGroupOntoAnEmptyFlaskOrTheSamePotionWhenItFits) {
    // The group is the run of equal layers at the top, and it goes whole or not at all. In BAAA
    // onto CCA the group is 3 and the target has 4 - 3 = 1 free place, so the answer is 0 and not
    // 1.
    const std::vector<PourCase> cases = {
        {"onto an empty flask, the whole group", "BAA|", 0, 1, 2},
        {"four equal layers into an empty flask", "AAAA|", 0, 1, 4},
        {"onto the same potion with room for the group", "ABB|CB", 0, 1, 2},
        {"a group of three onto one free place", "BAAA|CCA", 0, 1, 0},
        {"onto another potion", "AB|BA", 0, 1, 0},
        {"onto a full flask of the same potion", "A|AAAA", 0, 1, 0},
        {"from an empty flask", "A|", 1, 0, 0},
        {"a flask onto itself", "AB|", 0, 0, 0},
        {"to a flask that is not there", "AB|", 0, 2, 0},
        {"from a flask that is not there", "AB|", -1, 1, 0},
        {"two potions outside the list are one potion", "X|Z", 0, 1, 1},
    };
    for (const auto& c : cases) {
        Play(c.flasks);
        EXPECT_EQ(model.GetPourableAmount(c.from, c.to), c.amount) << c.name;
    }
}

TEST_F(PotionsModelTest, APourChangesBothFlasksThenTellsTheViews) {
    Play("ABB|CB");
    model.Pour(0, 1, model.GetPourableAmount(0, 1));
    EXPECT_EQ(Flasks(), "A|CBBB");
    EXPECT_EQ(events, std::vector<std::string>{"poured 0>1 A|CBBB"});
    // Flask 1 now ends in three B over an A in flask 0, and flask 1 is full, so neither direction
    // works. A summary left over from before the pour would still offer two layers from 0 to 1.
    EXPECT_EQ(model.GetPourableAmount(1, 0), 0) << "the summaries follow the flasks";
    EXPECT_EQ(model.GetPourableAmount(0, 1), 0);
    EXPECT_TRUE(model.IsUndoUsable());

    // The model moves what it is told while there is a layer and room.
    Play("AAAA|B");
    // Pour does not compare potions, so here A lands on B. The request for 9 is cut to the 4 - 1 =
    // 3 free places, which leaves one A behind.
    model.Pour(0, 1, 9);
    EXPECT_EQ(Flasks(), "A|BAAA");
}

TEST_F(PotionsModelTest, APourThatWouldMoveNothingLeavesNoUndoStepAndTellsNoOne) {
    // The amounts are written out rather than taken from GetPourableAmount, so Pour itself has to
    // turn these requests down.
    const std::vector<PourCase> cases = {
        {"a flask onto itself", "AB|", 0, 0, 1},
        {"to a flask that is not there", "AB|", 0, 2, 1},
        {"from a flask that is not there", "AB|", -1, 1, 1},
        {"nothing asked for", "AB|", 0, 1, 0},
        {"a negative amount", "AB|", 0, 1, -2},
        {"from an empty flask", "A|", 1, 0, 1},
        {"onto a full flask", "A|BBBB", 0, 1, 1},
    };
    for (const auto& c : cases) {
        Play(c.flasks);
        model.Pour(c.from, c.to, c.amount);
        EXPECT_EQ(Flasks(), c.flasks) << c.name;
        // A step kept for a pour that moved nothing would let an undo use be spent without any
        // change on the field.
        EXPECT_FALSE(model.IsUndoUsable()) << c.name;
        EXPECT_TRUE(events.empty()) << c.name;
    }
}

TEST_F(PotionsModelTest, RulesWithANegativeEmptyCountOrNoBonusLevelsAreReadSafely) {
    // Written as raw JSON because LevelJson counts separators and cannot produce a negative number
    // of empty flasks.
    rules = std::make_shared<PotionsConfig>(Platform::Json::Deserialize<PotionsConfig>(
        R"({"potions":[{"primaryColor":"red"}],"levels":[{"flasks":[[0,0],[0]],"emptyFlasks":-3}]})"));
    model.SetConfig(rules, false);
    EXPECT_EQ(Flasks(), "AA|A") << "no empty flasks, and the filled ones all there";
    // These rules set no number of added flasks per level, and AddFlask still adds one.
    model.AddFlask();
    model.RestartCurrentLevel();
    EXPECT_EQ(Flasks(), "AA|A|") << "an added flask still comes back";

    // A bonus run over rules without bonus levels is refused before anything changes.
    const auto before = Flasks();
    // Kept apart from `rules`, so Flasks() goes on reading the run in progress by the potions it
    // was loaded with.
    const auto noBonus = Rules({"AB|BA|"});
    EXPECT_THROW(model.SetConfig(noBonus, true), Platform::Core::InvalidOperationException);
    EXPECT_EQ(Flasks(), before);
    // A bonus run replaces Levels with BonusLevels in the rules object, so the refusal has to come
    // before that swap or the levels would be lost.
    EXPECT_EQ(noBonus->Levels.size(), 1u) << "the rules keep their levels";
    EXPECT_EQ(model.AddedFlasks(), 1) << "the run goes on";
}

// The lost check against an oracle of the test's own, over random small levels: every ordered pair of
// flasks tried with the pour rule written again on plain potion numbers (every number outside the rules'
// list standing for one white potion).
TEST_F(PotionsModelTest, TheLostAndWonChecksAgreeWithABruteForceSearchOverRandomLevels) {
    // Below every real potion index, so it cannot be mistaken for one.
    constexpr int White = -1;
    const std::string letters = "ABCWZ"; // W and Z are outside the rules' three potions
    // The fixed seed makes a failure repeatable with the same standard library; another library's
    // distributions may turn the same seed into other levels.
    std::mt19937 random(20240611);
    int lost = 0;
    for (int round = 0; round < 3000; ++round) {
        const int filled = std::uniform_int_distribution<int>(1, 4)(random);
        // One level in four gets an empty flask. With one present some pour is always possible,
        // since a group has at most four layers, so lost levels come from the rounds without it.
        const int empty = std::uniform_int_distribution<int>(0, 3)(random) == 0 ? 1 : 0;
        std::vector<std::vector<int>> flasks;
        std::string text;
        for (int f = 0; f < filled; ++f) {
            const int layers = std::uniform_int_distribution<int>(1, 4)(random);
            std::vector<int> flask;
            text += f ? "|" : "";
            for (int l = 0; l < layers; ++l) {
                const auto letter = letters[std::uniform_int_distribution<std::size_t>(0, letters.size() - 1)(random)];
                text += letter;
                // W and Z both become White and so match each other, as they must in the model.
                flask.push_back(letter <= 'C' ? letter - 'A' : White);
            }
            flasks.push_back(flask);
        }
        for (int e = 0; e < empty; ++e) {
            text += "|";
            flasks.emplace_back();
        }

        bool anyPour = false;
        bool won = true;
        for (std::size_t from = 0; from < flasks.size(); ++from) {
            const auto& source = flasks[from];
            // Sorted means empty, or four layers that all equal the bottom one; three equal layers
            // are not enough.
            const bool sorted = source.empty() || (source.size() == 4 && std::count(source.begin(), source.end(),
                                                                                     source.front()) == 4);
            won = won && sorted;
            if (source.empty()) {
                continue;
            }
            std::size_t group = 0;
            // Counts down from the top: for BAA, indices 2 and 1 match and index 0 does not,
            // giving 2. The bound is tested first, so a flask of one potion stops at its size
            // before the index could wrap.
            while (group < source.size() && source[source.size() - 1 - group] == source.back()) {
                ++group;
            }
            for (std::size_t to = 0; to < flasks.size(); ++to) {
                const auto& target = flasks[to];
                // The subtraction is unsigned but cannot wrap, because the generator gives a flask
                // at most four layers.
                if (to != from && (target.empty() || target.back() == source.back()) && 4 - target.size() >= group) {
                    anyPour = true;
                }
            }
        }
        Play(text);
        auto shown = text;
        // The model shows all unlisted potions as W, so the Z of the written text is changed to
        // match.
        std::replace(shown.begin(), shown.end(), 'Z', 'W');
        // Fatal on purpose: if the level was read differently, the oracle's answers would belong
        // to another position.
        ASSERT_EQ(Flasks(), shown) << "the level reads as written";
        EXPECT_EQ(model.IsLevelLost(), !anyPour) << text;
        EXPECT_EQ(model.IsLevelWon(), won) << text;
        lost += anyPour ? 0 : 1;
    }
    // Without enough lost levels the comparison could pass while hardly testing that answer.
    EXPECT_GT(lost, 100) << "the random levels reach both answers";
}

TEST_F(PotionsModelTest, ALevelIsWonWhenEveryFlaskIsEmptyOrFullOfOnePotionAndLostWhenNothingPours) {
    struct Case {
        const char* flasks;
        bool won;
        bool lost;
    };
    // No flasks at all is both won and lost, since no flask is unsorted and no pair can pour. A
    // lone A is lost but not won: it is not full and has no partner. BAAA onto A works because 1 +
    // 3 fills the flask exactly.
    const std::vector<Case> cases = {
        {"AAAA|BBBB|", true, false}, // a full flask may still go into the empty one
        {"AAAA|BBBB", true, true},   // so the service asks "won" first
        {"", true, true},
        {"AB|BA", false, true},
        {"ABAB|BABA", false, true},
        {"A", false, true},
        {"AB|BA|", false, false},
        {"AAA|A", false, false},
        {"AAAB|BBBA", false, true},
        {"BAAA|A", false, false},
    };
    for (const auto& c : cases) {
        Play(c.flasks);
        EXPECT_EQ(model.IsLevelWon(), c.won) << c.flasks;
        EXPECT_EQ(model.IsLevelLost(), c.lost) << c.flasks;
    }
}

TEST_F(PotionsModelTest, UndoPutsBackPourAfterPourAndCountsOnlyRealUndos) {
    Play("ABB|CB|", R"(,"freeUndoUsesPerSession":3)");
    // Moves both B, giving A|CBBB|; the next pour then empties flask 0 into flask 2.
    model.Pour(0, 1, model.GetPourableAmount(0, 1));
    model.Pour(0, 2, model.GetPourableAmount(0, 2));
    EXPECT_EQ(Flasks(), "|CBBB|A");
    model.UndoAction();
    model.UndoAction();
    EXPECT_EQ(Flasks(), "ABB|CB|");
    EXPECT_FALSE(model.IsUndoUsable());
    // Three free uses less the two undos just made.
    EXPECT_EQ(model.FreeUndoLeft(), 1);
    model.UndoAction();
    EXPECT_EQ(model.FreeUndoLeft(), 1) << "nothing to undo, no use counted";
    // An undo is reported with the from and to of the pour it takes back, not with the direction
    // in which the layers return, so "undone 0>2" moves layers from 2 to 0. The undo without a
    // step adds no entry.
    EXPECT_EQ(events, (std::vector<std::string>{"poured 0>1 A|CBBB|", "poured 0>2 |CBBB|A", "undone 0>2 A|CBBB|",
                                                "undone 0>1 ABB|CB|"}));

    // Gives the undo below a real step to spend the last free use on.
    model.Pour(0, 2, model.GetPourableAmount(0, 2));
    model.UndoAction();
    model.UndoAction();
    EXPECT_EQ(model.FreeUndoLeft(), 0) << "never below 0";
}

TEST_F(PotionsModelTest, AddedFlasksComeBackEmptyOnARestartButNotOnTheNextLevel) {
    // The first level has no empty flask of its own while the second has one, which matters when
    // the loaded texts are read below.
    rules = Rules({"AB|BA", "AB|BA|"}, {}, R"(,"addFlaskUsesPerLevel":1,"freeAddFlaskUsesPerSession":1,"freeRestartUsesPerSession":1)");
    model.SetConfig(rules, false);
    events.clear();
    EXPECT_TRUE(model.IsAddFlaskUsable());
    model.AddFlask();
    EXPECT_FALSE(model.IsAddFlaskUsable());
    EXPECT_EQ(model.AddedFlasks(), 1);
    EXPECT_EQ(model.FreeAddFlaskLeft(), 0);
    // Puts a B into the added flask, so the restart has to bring that flask back emptied.
    model.Pour(0, 2, model.GetPourableAmount(0, 2));
    EXPECT_TRUE(model.IsUndoUsable());

    model.RestartCurrentLevel();
    EXPECT_FALSE(model.IsUndoUsable()) << "a reload clears the undo steps";
    EXPECT_EQ(model.FreeRestartLeft(), 0);
    model.LoadNextLevel();
    EXPECT_TRUE(model.IsAddFlaskUsable());
    EXPECT_EQ(model.CurrentLevel(), 2);
    // The two equal "loaded" texts have different causes: after the restart the last flask is the
    // added one, after the next level it is the level's own. Had the added flask carried over, the
    // second would end in two separators.
    EXPECT_EQ(events, (std::vector<std::string>{"added AB|BA|", "poured 0>2 A|BA|B", "loaded AB|BA|", "loaded AB|BA|"}));
}

TEST_F(PotionsModelTest, ARunStartsAtTheFirstLevelAndStopsAtItsLast) {
    rules = Rules({"AB|BA|", "ABC|CBA|"}, {}, R"(,"freeUndoUsesPerSession":2,"undoPrice":{"type":"hard","value":1},)"
                                            R"("restartPrice":{"type":"hard","value":2},"addFlaskPrice":{"type":"star","value":3})");
    model.SetConfig(rules, false);
    model.Pour(0, 2, 1);
    // Spends one of the two free undos, so the count can be followed across the level change and
    // the new run.
    model.UndoAction();
    model.LoadNextLevel();
    EXPECT_EQ(model.CurrentLevel(), 2);
    EXPECT_EQ(model.MaxLevel(), 2);
    events.clear();
    // Already on the last level, so the call must neither wrap round to the first nor reload the
    // second.
    model.LoadNextLevel();
    EXPECT_EQ(model.CurrentLevel(), 2);
    EXPECT_EQ(Flasks(), "ABC|CBA|");
    EXPECT_TRUE(events.empty()) << "nothing after the last level";

    // Loading the next level left the count at 2 - 1 = 1; free uses belong to the run, and the
    // SetConfig below restores them.
    EXPECT_EQ(model.FreeUndoLeft(), 1);
    model.SetConfig(rules, false);
    EXPECT_EQ(model.CurrentLevel(), 1) << "a new run";
    EXPECT_EQ(model.FreeUndoLeft(), 2);
    EXPECT_EQ(model.UndoPrice(), Balance::CurrencyValue(Balance::CurrencyType::Hard, 1));
    EXPECT_EQ(model.RestartPrice(), Balance::CurrencyValue(Balance::CurrencyType::Hard, 2));
    EXPECT_EQ(model.AddFlaskPrice(), Balance::CurrencyValue(Balance::CurrencyType::Star, 3));
    EXPECT_EQ(events, std::vector<std::string>{"loaded AB|BA|"});
}

TEST_F(PotionsModelTest, ABonusRunHasNoFreeUsesAndStartsOnARandomBonusLevel) {
    std::set<std::string> started;
    // A single seed shows just one of the two bonus levels; the set gathers the starts of all
    // twenty so that both have to appear.
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        Platform::Engine::Random::InitState(seed);
        // Built anew for each seed, because a bonus run overwrites Levels in the object it is
        // given.
        rules = Rules({"AB|BA|"}, {"AA|AA|", "BB|BB|"}, R"(,"freeUndoUsesPerSession":2,"freeRestartUsesPerSession":2,)"
                                                         R"("freeAddFlaskUsesPerSession":2)");
        model.SetConfig(rules, true);
        started.insert(Flasks());
        EXPECT_EQ(model.MaxLevel(), 2);
        EXPECT_EQ(model.FreeUndoLeft() + model.FreeRestartLeft() + model.FreeAddFlaskLeft(), 0);
        EXPECT_EQ(rules->Levels, rules->BonusLevels) << "the rules object itself is changed";
    }
    EXPECT_EQ(started, (std::set<std::string>{"AA|AA|", "BB|BB|"}));
}

TEST_F(PotionsModelTest, WithoutRulesOrOutsideTheLevelsTheFieldHoldsOnlyAddedFlasks) {
    // No SetConfig has run yet, so these reads must cope with a model that holds no rules.
    EXPECT_EQ(model.FreeUndoLeft() + model.FreeRestartLeft() + model.FreeAddFlaskLeft(), 0);
    EXPECT_EQ(model.AddFlaskUsesPerLevel(), 0);
    EXPECT_FALSE(model.UndoPrice());
    // The allowance reads 0 without rules, yet adding is still permitted.
    EXPECT_TRUE(model.IsAddFlaskUsable());
    EXPECT_EQ(model.MaxLevel(), 0);
    EXPECT_TRUE(model.Flasks().empty());

    rules = Rules({"AB|BA"});
    model.SetConfig(rules, false);
    model.AddFlask();
    events.clear();
    // Past the only level, so no level flasks are loaded, while the flask added before still comes
    // back.
    model.LoadLevel(4);
    EXPECT_EQ(events, std::vector<std::string>{"loaded "});
    // The recorded text is the same for no flasks and for one empty flask, so the size settles
    // which it is.
    EXPECT_EQ(model.Flasks().size(), 1u);
    // A field of empty flasks alone counts as won, since an empty flask is a sorted one.
    EXPECT_TRUE(model.IsLevelWon());
}

TEST_F(PotionsModelTest, AFlaskTakesItsFirstFourLayersAndUnknownPotionsShowWhite) {
    rules = std::make_shared<PotionsConfig>(Platform::Json::Deserialize<PotionsConfig>(
        R"({"potions":[{"primaryColor":"#FF0000","secondaryColor":"nonsense"}],"levels":[{"flasks":[[0,0,5,-1,0,0]]}]})"));
    model.SetConfig(rules, false);
    EXPECT_EQ(Flasks(), "AAWW");
    const auto& potion = *rules->Potions()[0];
    EXPECT_EQ(potion.PrimaryColor(), Platform::Engine::Color::Red());
    // A colour text that cannot be parsed reads as white instead of failing the whole load.
    EXPECT_EQ(potion.SecondaryColor(), Platform::Engine::Color::White());
    // Both colours were read above, so a parsed value kept from then would still show red;
    // `potion` refers to the same object and must see the new text.
    rules->Potions()[0]->SetPrimaryColorText("#00F");
    EXPECT_EQ(potion.PrimaryColor(), Platform::Engine::Color::Blue()) << "a new text is parsed again";
    EXPECT_EQ(PotionsModel::DefaultPotion()->PrimaryColor(), Platform::Engine::Color::White());
}

TEST(MockPotionsConfigTest, EachRunDrawsOneLevelOfEveryDifficultyStep) {
    // Here "levels" is an object keyed by difficulty step, each key holding a list of candidates,
    // and not the plain list that a run's rules use.
    const auto text = [](const std::string& levels, int perSession) {
        return R"({"potions":[{"primaryColor":"red"}],"levels":)" + levels + R"(,"levelsPerSession":)" +
               std::to_string(perSession) + R"(,"bonusLevels":[{"emptyFlasks":3}],"freeUndoUsesPerSession":4,)"
               R"("undoPrice":{"type":"hard","value":1}})";
    };
    // Step 0 has two candidates, told apart by 1 and 2 empty flasks, so the draw shows there.
    // Steps 1 and 2 have one candidate each and are the same for every seed.
    const auto source = Platform::Json::Deserialize<MockPotionsConfig>(
        text(R"({"0":[{"emptyFlasks":1},{"emptyFlasks":2}],"1":[{"emptyFlasks":5}],"2":[{"emptyFlasks":6}]})", 3));
    std::set<int> firstLevels;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        Platform::Engine::Random::InitState(seed);
        const auto run = source.GetConfigForSession();
        ASSERT_EQ(run->Levels.size(), 3u);
        firstLevels.insert(run->Levels[0]->EmptyFlasks);
        // Compares pointers: the run shares its level objects with the source instead of copying
        // them.
        EXPECT_EQ(run->Levels[1], source.Levels.at(1)[0]) << "the same level objects";
        EXPECT_EQ(run->Levels[2]->EmptyFlasks, 6);
        EXPECT_EQ(run->Potions(), source.Potions);
        EXPECT_EQ(run->BonusLevels, source.BonusLevels);
        EXPECT_EQ(run->FreeUndoUsesPerSession, 4);
        EXPECT_EQ(run->UndoPrice, Balance::CurrencyValue(Balance::CurrencyType::Hard, 1));
    }
    EXPECT_EQ(firstLevels, (std::set<int>{1, 2}));

    // Step 1 is present here with an empty list and absent altogether in `missing`; both have to
    // fail with the same message.
    const auto gap = Platform::Json::Deserialize<MockPotionsConfig>(
        text(R"({"0":[{"emptyFlasks":1}],"1":[],"2":[{"emptyFlasks":6}]})", 3));
    const auto missing = Platform::Json::Deserialize<MockPotionsConfig>(
        text(R"({"0":[{"emptyFlasks":1}],"2":[{"emptyFlasks":6}]})", 3));
    for (const auto* rules : {&gap, &missing}) {
        try {
            rules->GetConfigForSession();
            // Reached when nothing was thrown. An exception of another type is not caught here and
            // fails the test as well.
            ADD_FAILURE() << "a step without levels must fail the draw";
        } catch (const Platform::Core::InvalidOperationException& error) {
            EXPECT_STREQ(error.what(), "Potions, no levels for difficulty 1");
        }
    }
}

// The rules source as the potions scene binds it, over the shipped rules.
class MockPotionsNetworkServiceTest : public Platform::Testing::EngineTest {
protected:
    void Start(std::shared_ptr<const Platform::Assets::TextAsset> asset) {
        container.Bind<Analytics::IAnalyticsService>().FromInstance(std::make_shared<Fablegrove::Testing::FakeAnalyticsService>());
        container.BindInterfacesTo<Common::DefaultJsonSerializer>().AsSingle();
        container.BindInterfacesTo<Network::HttpRequestService>().AsSingle();
        container.BindInterfacesTo<MockPotionsNetworkService>().AsSingle();
        // Without an asset no rules are bound at all, which differs from binding a text that does
        // not parse.
        if (asset) {
            Network::BindMockConfigJson<MockPotionsNetworkService>(container, asset);
        }
        container.ResolveRoots();
        container.Initialize();
        rulesSource = container.Resolve<IPotionsNetworkService>();
    }
    // Runs even when a fatal assertion has ended the test early.
    ~MockPotionsNetworkServiceTest() override { container.Dispose(); }

    std::shared_ptr<PotionsConfig> Fetch() {
        auto fetch = rulesSource->GetPotionsConfig({});
        // Expects the fetch to be complete on return. Otherwise this records a failure and returns
        // null, so callers check the pointer before using it.
        EXPECT_TRUE(fetch.IsCompletedSuccessfully());
        return fetch.IsCompletedSuccessfully() ? fetch.Result() : nullptr;
    }

    // Declared before the container, so it is already listening when the rules are read and
    // outlives the container's teardown.
    Platform::Testing::LogCapture log;
    Platform::Di::DiContainer container;
    std::shared_ptr<IPotionsNetworkService> rulesSource;
};

// Whether the flasks as they stand can still be sorted: every pour the rules allow, tried in turn and
// taken back with an undo.
bool Solvable(PotionsModel& model, std::set<std::vector<IPotionsModel::Flask>>& seen) {
    // Asked before any pour is tried, because a won field can still allow one, such as a full
    // flask into an empty one.
    if (model.IsLevelWon()) {
        return true;
    }
    // A position met before is either used up or still being tried further up the call chain.
    // Without this check, pouring a group back and forth between two flasks would recurse without
    // end.
    if (!seen.insert(model.Flasks()).second) {
        return false;
    }
    const auto count = static_cast<int>(model.Flasks().size());
    for (int from = 0; from < count; ++from) {
        for (int to = 0; to < count; ++to) {
            if (const auto amount = model.GetPourableAmount(from, to); amount > 0) {
                model.Pour(from, to, amount);
                const bool solved = Solvable(model, seen);
                // Undone before the answer is looked at, so the model is back where it was on
                // success too. This relies on one undo step per pour, which holds because the
                // amount is positive.
                model.UndoAction();
                if (solved) {
                    return true;
                }
            }
        }
    }
    return false;
}

TEST_F(MockPotionsNetworkServiceTest, TheShippedRulesGiveEveryRunPlayableLevels) {
    Start(ShippedGamesAsset("potions.json"));
    const auto first = Fetch();
    const auto second = Fetch();
    ASSERT_TRUE(first && second);
    // Pointers are compared. A bonus run rewrites Levels in its rules object, so sharing one
    // object would carry that change into the next run.
    EXPECT_NE(first, second) << "a new rules object for every run";
    EXPECT_EQ(first->Potions(), second->Potions());

    // Every candidate level of every step, and every bonus level: not lost at the start, and solvable.
    const auto source = Platform::Json::Deserialize<MockPotionsConfig>(ShippedGamesAsset("potions.json")->Text);
    // One level is drawn for each step, so the run is as long as the session length in the rules.
    EXPECT_EQ(first->Levels.size(), static_cast<std::size_t>(source.LevelsPerSession));
    std::vector<std::shared_ptr<PotionsLevel>> levels = source.BonusLevels;
    for (const auto& [step, candidates] : source.Levels) {
        levels.insert(levels.end(), candidates.begin(), candidates.end());
    }
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // A copy, so replacing Levels leaves `first` as it was while the shipped potions still
        // apply.
        auto rules = std::make_shared<PotionsConfig>(*first);
        // With a single level in the list, the run has to start on the one under test.
        rules->Levels = {levels[i]};
        PotionsModel model;
        model.SetConfig(rules, false);
        // The index in the message counts the bonus levels first, then the candidates in the order
        // they were appended above.
        EXPECT_FALSE(model.IsLevelWon()) << "level " << i;
        EXPECT_FALSE(model.IsLevelLost()) << "level " << i;
        // Fresh for each level: positions left from another level could cut the search short and
        // call a solvable level unsolvable.
        std::set<std::vector<IPotionsModel::Flask>> seen;
        EXPECT_TRUE(Solvable(model, seen)) << "level " << i;
    }
}

TEST_F(MockPotionsNetworkServiceTest, RulesThatDidNotLoadFailEveryFetch) {
    // The asset is present but is not JSON, so the rules are bound and fail when read.
    Start(std::make_shared<const Platform::Assets::TextAsset>(Platform::Assets::TextAsset{"potions", "{ not json"}));
    auto fetch = rulesSource->GetPotionsConfig({});
    // The failure arrives in the returned task rather than as a throw from the call, so Fetch(),
    // which expects success, is not used here.
    ASSERT_TRUE(fetch.IsFaulted());
    EXPECT_THROW(std::rethrow_exception(fetch.Exception()), Platform::Core::InvalidOperationException);
    EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Error, "[Network]"), 1u) << "the failed read is logged once";
}

} // namespace
} // namespace Quillmoor::Fablegrove::Games::Potions::Testing
