/*
 * Checks that objects held through base class pointers are written with their dynamic type and
 * read back as that type. The Type member in the text selects the subtype, from a list tied to the
 * base or from names registered at run time. One group of tests uses the concrete base Reward,
 * which can stand in when no type is given; the other uses the abstract Goal, which cannot.
 * Registration has to come before the first read or write of a Goal, and the fixture does it once
 * for the suite.
 */
#include "JsonTestModel.h"
#include "platform/json/JsonBinding.h"

#include <functional>
#include <gtest/gtest.h>

namespace JsonTestModel::Quests {

// An abstract base whose subtypes are added at run time rather than listed with FG_JSON_SUBTYPES.
struct Goal {
    // Makes the type polymorphic, which both the lookup of the dynamic type and deletion through a
    // base pointer need.
    virtual ~Goal() = default;
    virtual int Target() const = 0;
    // Keeps its capital letter in the text because the name is given explicitly, while plain
    // fields such as Count are written in camel case.
    std::string Type;
    FG_JSON_FIELDS(Goal, FG_FIELD_NAMED(Type, "Type"))
};

struct CollectGoal : Goal {
    // Sets the member to the same name the type is registered under; without an explicit name that
    // is the class name.
    CollectGoal() { Type = "CollectGoal"; }
    int Target() const override { return Count; }
    int Count = 0;
    std::string ItemId;
    FG_JSON_FIELDS_WITH_BASE(CollectGoal, Goal, FG_FIELD(Count), FG_FIELD(ItemId))
};

struct MergeGoal : Goal {
    // Must match the name passed to RegisterSubtype, as this type goes by merge in the text and
    // not by its class name.
    MergeGoal() { Type = "merge"; }
    int Target() const override { return Merges; }
    int Merges = 0;
    FG_JSON_FIELDS_WITH_BASE(MergeGoal, Goal, FG_FIELD(Merges))
};

// Left out of the registration, so that the tests can show what writing it does and what happens
// when it claims a name already taken.
struct UnregisteredGoal : Goal {
    int Target() const override { return 0; }
    FG_JSON_FIELDS_WITH_BASE(UnregisteredGoal, Goal)
};

struct Quest {
    std::string Id;
    std::vector<std::shared_ptr<Goal>> Goals;
    FG_JSON_FIELDS(Quest, FG_FIELD(Id), FG_FIELD(Goals))
};

} // namespace JsonTestModel::Quests

namespace {

using namespace JsonTestModel::Wire;
using namespace JsonTestModel::Quests;
using Platform::Json::Deserialize;
using Platform::Json::JsonException;
using Platform::Json::Serialize;

// Returns the message for comparison, or a fixed text when nothing was thrown. Exceptions of other
// types pass through and fail the test.
std::string ErrorOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const JsonException& error) {
        return error.what();
    }
    return "no JsonException";
}

class JsonPolymorphic : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The registrations are shared by the tests, and
    // the second one shows a name chosen apart from the class name.
    static void SetUpTestSuite() {
        Platform::Json::RegisterSubtype<Goal, CollectGoal>();
        Platform::Json::RegisterSubtype<Goal, MergeGoal>("merge");
    }
};

TEST_F(JsonPolymorphic, WritesTheDynamicTypeAndReadsItBack) {
    std::vector<std::shared_ptr<Reward>> rewards;
    auto currency = std::make_shared<CurrencyReward>();
    currency->Amount = 5;
    currency->Currency = CurrencyType::Star;
    auto items = std::make_shared<ItemReward>();
    items->Items = {{"seed", 1}};
    // Covers two subtypes, an instance of the base itself and a null pointer, which have to
    // survive the round trip in this order.
    rewards = {currency, items, std::make_shared<Reward>(), nullptr};

    const std::string text = Serialize(rewards);
    // The type name comes first, then the base's amount, then the subtype's own members. An
    // ItemReward therefore writes amount 0 although only its items were set.
    EXPECT_EQ(text, R"([{"Type":"CurrencyReward","amount":5,"currency":"star"},)"
                    R"({"Type":"ItemReward","amount":0,"items":[{"id":"seed","count":1}]},)"
                    R"({"Type":"Reward","amount":0},null])");

    const auto back = Deserialize<std::vector<std::shared_ptr<Reward>>>(text);
    ASSERT_EQ(back.size(), 4u);
    const auto currencyBack = std::dynamic_pointer_cast<CurrencyReward>(back[0]);
    ASSERT_NE(currencyBack, nullptr);
    EXPECT_EQ(currencyBack->Amount, 5);
    EXPECT_EQ(currencyBack->Currency, CurrencyType::Star);
    const auto itemsBack = std::dynamic_pointer_cast<ItemReward>(back[1]);
    ASSERT_NE(itemsBack, nullptr);
    EXPECT_EQ(itemsBack->Items.at(0).Id, "seed");
    ASSERT_NE(back[2], nullptr);
    // Compares exact types, because a cast to the base would also succeed for a subtype.
    EXPECT_EQ(typeid(*back[2]), typeid(Reward));
    EXPECT_EQ(back[3], nullptr);
    // Writing the result again catches differences in members that are not compared one by one
    // above.
    EXPECT_EQ(Serialize(back), text);
}

TEST_F(JsonPolymorphic, ChoosesTheSubtypeByTheTypeMember) {
    struct Case {
        const char* json;
        const std::type_info& type;
    };
    const Case cases[] = {
        {R"({"Type":"ItemReward"})", typeid(ItemReward)},
        {R"({"type":"ItemReward"})", typeid(ItemReward)},                    // member name in any case
        {R"({"TYPE":"currencyreward"})", typeid(CurrencyReward)},            // and the class name too
        {R"({"amount":1,"Type":"CurrencyReward"})", typeid(CurrencyReward)}, // not necessarily first
        {R"({"amount":1})", typeid(Reward)},                                 // no Type: the concrete base
        {R"({"Type":null})", typeid(Reward)},
        {R"({"Type":"Reward"})", typeid(Reward)}, // the base's own name
    };
    // The text is added to each message, since the loop alone would not tell which row failed.
    for (const Case& c : cases) {
        const auto reward = Deserialize<std::shared_ptr<Reward>>(c.json);
        ASSERT_NE(reward, nullptr) << c.json;
        EXPECT_EQ(typeid(*reward), c.type) << c.json;
    }
}

TEST_F(JsonPolymorphic, RuntimeRegisteredSubtypesOfAnAbstractBase) {
    Quest quest;
    quest.Id = "q1";
    auto collect = std::make_shared<CollectGoal>();
    collect->Count = 3;
    collect->ItemId = "acorn";
    auto merge = std::make_shared<MergeGoal>();
    merge->Merges = 7;
    quest.Goals = {collect, merge};

    const std::string text = Serialize(quest);
    EXPECT_EQ(text, R"({"id":"q1","goals":[{"Type":"CollectGoal","count":3,"itemId":"acorn"},)"
                    R"({"Type":"merge","merges":7}]})");
    const Quest back = Deserialize<Quest>(text);
    ASSERT_EQ(back.Goals.size(), 2u);
    // Target is virtual and returns a member of the subtype, so 3 and 7 prove that both the right
    // type was built and its own member was read.
    EXPECT_EQ(back.Goals[0]->Target(), 3);
    EXPECT_EQ(back.Goals[1]->Target(), 7);
    EXPECT_EQ(Serialize(back), text);

    // Registering the same pair again is harmless; reusing a name for another type is a programming error.
    EXPECT_NO_THROW((Platform::Json::RegisterSubtype<Goal, MergeGoal>("merge")));
    // The second pair of parentheses keeps the comma between the template arguments from splitting
    // the macro's arguments.
    EXPECT_THROW((Platform::Json::RegisterSubtype<Goal, UnregisteredGoal>("merge")), std::logic_error);
}

TEST_F(JsonPolymorphic, FailuresNameTheMember) {
    struct Case {
        // A function instead of a text, because the rows read different record types and the last
        // one fails while writing.
        std::function<std::string()> run;
        const char* message;
    };
    // The path uses the spelling found in the text, hence $.reward.type for a lower-case member.
    // An unknown name is reported at the object, a type member of the wrong kind at the member
    // itself.
    const Case cases[] = {
        {[] { return ErrorOf([] { (void)Deserialize<PlayerState>(R"({"reward":{"Type":"Nope"}})"); }); },
         "$.reward: unknown type name 'Nope' for JsonTestModel::Wire::Reward"},
        {[] { return ErrorOf([] { (void)Deserialize<PlayerState>(R"({"reward":{"type":5}})"); }); },
         "$.reward.type: expected a type name string, got number"},
        {[] { return ErrorOf([] { (void)Deserialize<Quest>(R"({"goals":[{"Type":"merge"},{"merges":1}]})"); }); },
         "$.goals[1]: a \"Type\" member naming a registered subtype of JsonTestModel::Quests::Goal is required"},
        {[] { return ErrorOf([] { (void)Deserialize<Quest>(R"({"goals":[{"Type":"merge","merges":"x"}]})"); }); },
         R"($.goals[0].merges: expected a number, got string "x")"},
        {[] {
             Quest quest;
             // The registered goal comes first, so the error has to name index 1. Writing stops
             // instead of falling back to the base's members, which would lose data.
             quest.Goals = {std::make_shared<MergeGoal>(), std::make_shared<UnregisteredGoal>()};
             return ErrorOf([&] { (void)Serialize(quest); });
         },
         "$.goals[1]: JsonTestModel::Quests::UnregisteredGoal is not a registered JSON subtype of "
         "JsonTestModel::Quests::Goal"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.run(), c.message);
    }
}

} // namespace
