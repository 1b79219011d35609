/*
 * Pins the exact text the writer produces, so member order, spacing, number form and omission all
 * count. The naming rule is checked directly first, then whole records, scalars, dictionary keys
 * and the rules for leaving members out. Larger sets of inputs sit in tables whose loop prints the
 * case name on failure. Nothing is read back into records here; parsing serves to build raw JSON
 * values.
 */
#include "JsonTestModel.h"
#include "platform/json/JsonBinding.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace JsonTestModel::Wire;
using Platform::Core::DateTime;
using Platform::Core::DateTimeKind;
using Platform::Core::OrderedMap;
using Platform::Core::TimeSpan;
using Platform::Json::JsonValue;
using Platform::Json::Serialize;
using Platform::Json::ToCamelCase;

TEST(JsonCamelCase, FollowsTheNamingRule) {
    struct Case {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"PlayerId", "playerId"},
        {"ID", "id"},
        {"UIState", "uiState"},
        {"TS", "ts"},
        {"Energy", "energy"},
        {"URLValue", "urlValue"},
        {"IsCIA", "isCIA"},
        {"playerId", "playerId"},
        {"A", "a"},
        {"", ""},
        {"_secret", "_secret"},
        {"ABC1", "abC1"},
        {"X1Y", "x1Y"},
        {"HTTPServer", "httpServer"},
        {"Ab", "ab"},
        {"AB_CD", "aB_CD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToCamelCase(c.name), c.expected) << c.name;
    }
}

// Members appear in the order of the field list, under camel-case names except where the list
// gives an explicit one, such as "Type".
TEST(JsonWrite, RecordFollowsTheWriteSettings) {
    PlayerState state;
    // Default values are written; the null optional and the null pointer are not; Cell is at its omit value.
    EXPECT_EQ(Serialize(state), R"({"playerId":"","count":0,"kind":"energy","Type":"","items":[],"counters":{}})");

    state.PlayerId = "p-1";
    state.Count = 3;
    state.Nickname = "Fern";
    state.Kind = CurrencyType::Dust;
    state.TypeName = "Gardener";
    // Zero differs from the omit value -1, so the cell is now written.
    state.Cell = 0;
    state.Items = {{"seed", 2}, {"acorn", 0}};
    auto reward = std::make_shared<CurrencyReward>();
    reward->Amount = 50;
    reward->Currency = CurrencyType::Hard;
    // The pointer is to the base, yet currency must appear: the writer goes by the object's real
    // type, with base members first.
    state.Reward = reward;
    // Spelled like a member name to show that the naming rule leaves keys alone. The order is that
    // of insertion.
    state.Counters["PlayerId"] = 1;
    state.Counters["zeta"] = 2;
    state.Counters["Alpha"] = 3;
    EXPECT_EQ(Serialize(state),
              R"({"playerId":"p-1","count":3,"nickname":"Fern","kind":"dust","Type":"Gardener","cell":0,)"
              R"("items":[{"id":"seed","count":2},{"id":"acorn","count":0}],)"
              R"("reward":{"Type":"CurrencyReward","amount":50,"currency":"hard"},)"
              R"("counters":{"PlayerId":1,"zeta":2,"Alpha":3}})");
}

TEST(JsonWrite, ScalarForms) {
    struct Case {
        const char* name;
        // A callable lets one table hold values of different types, each serialized when its case
        // runs.
        std::function<std::string()> write;
        const char* expected;
    };
    const Case cases[] = {
        {"float is shortest",
         [] {
             return Serialize(std::vector<float>{0.1f, 1.5f, 3.0f, -0.25f, 1e-7f});
         },
         "[0.1,1.5,3.0,-0.25,1e-07]"},
        {"float extremes",
         [] {
             // 16777216 is 2^24, where floats stop holding every whole number; it still has to
             // print in full with its ".0".
             return Serialize(std::vector<float>{std::numeric_limits<float>::max(), 16777216.0f, 0.3f});
         },
         "[3.4028235e+38,16777216.0,0.3]"},
        {"double is shortest",
         [] {
             // Negative zero keeps its sign, and 2.0 keeps a fraction so it still looks like a
             // floating-point number.
             return Serialize(std::vector<double>{0.1, 123.456, 1e21, -0.0, 2.0});
         },
         "[0.1,123.456,1e+21,-0.0,2.0]"},
        {"integers at their limits",
         [] {
             // Both limits lie far beyond 2^53, so a detour through double could not keep
             // neighbouring values apart.
             return Serialize(std::vector<std::int64_t>{std::numeric_limits<std::int64_t>::min(), 0,
                                                        std::numeric_limits<std::int64_t>::max()});
         },
         "[-9223372036854775808,0,9223372036854775807]"},
        {"unsigned 64", [] { return Serialize(std::numeric_limits<std::uint64_t>::max()); }, "18446744073709551615"},
        {"small integers are numbers, not characters",
         [] {
             // std::int8_t is a character type, so 65 could easily come out as "A".
             return Serialize(std::vector<std::int8_t>{-1, 65});
         },
         "[-1,65]"},
        {"bools",
         [] {
             // The elements of vector<bool> are proxies and not real bool references, which
             // generic element code must cope with.
             return Serialize(std::vector<bool>{true, false});
         },
         "[true,false]"},
        {"escapes", [] { return Serialize(std::string("a\"b\\c\n\x01")); }, R"("a\"b\\c\n\u0001")"},
        {"utf-8 kept", [] { return Serialize(std::string("caf\xC3\xA9")); }, "\"caf\xC3\xA9\""},
        {"invalid utf-8 replaced",
         [] {
             // The literal is split because a hex escape swallows following hex digits, and b is
             // one. The stray FF and the cut-off C3 each become U+FFFD.
             return Serialize(std::string("a\xFF"
                                          "b\xC3"));
         },
         "\"a\xEF\xBF\xBD"
         "b\xEF\xBF\xBD\""},
        {"enum values in camel case",
         [] {
             return Serialize(std::vector<ScoreKind>{ScoreKind::HighScore, ScoreKind::UIState, ScoreKind::ID});
         },
         R"(["highScore","uiState","id"])"},
        {"enum value without a member", [] { return Serialize(static_cast<ScoreKind>(42)); }, "42"},
        {"nested enum", [] { return Serialize(Tile{Tile::Layer::Overlay}); }, R"({"where":"overlay"})"},
        {"date unspecified", [] { return Serialize(DateTime(2020, 1, 2, 3, 4, 5, 123)); },
         R"("2020-01-02T03:04:05.123")"},
        {"date utc", [] { return Serialize(DateTime(2020, 1, 2, 3, 4, 5, DateTimeKind::Utc)); },
         R"("2020-01-02T03:04:05Z")"},
        {"min date", [] { return Serialize(DateTime::MinValue); }, R"("0001-01-01T00:00:00")"},
        {"time span", [] { return Serialize(TimeSpan(1, 2, 3, 4, 500)); }, R"("1.02:03:04.5000000")"},
        {"empty optional at the top", [] { return Serialize(std::optional<int>()); }, "null"},
        {"null pointer at the top", [] { return Serialize(std::shared_ptr<ItemValue>()); }, "null"},
        {"nulls inside arrays stay",
         [] {
             // Dropping the null would shift the 3 to another index, so the rule for empty members
             // does not apply to elements.
             return Serialize(std::vector<std::optional<int>>{1, std::nullopt, 3});
         },
         "[1,null,3]"},
        {"raw json passes through", [] { return Serialize(JsonValue::parse(R"({"z":1,"a":[true,null]})")); },
         R"({"z":1,"a":[true,null]})"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.write(), c.expected) << c.name;
    }
}

TEST(JsonWrite, DictionaryKeysAreWrittenUnchanged) {
    struct Case {
        const char* name;
        std::function<std::string()> write;
        const char* expected;
    };
    const Case cases[] = {
        {"string keys keep their case",
         [] {
             return Serialize(std::map<std::string, int>{{"PlayerId", 1}, {"UIState", 2}});
         },
         R"({"PlayerId":1,"UIState":2})"},
        {"enum keys use the declared name",
         [] {
             // As a key the name stays HighScore, while the same enum as a value is written
             // highScore.
             return Serialize(std::map<ScoreKind, int>{{ScoreKind::HighScore, 1}, {ScoreKind::UIState, 2}});
         },
         R"({"HighScore":1,"UIState":2})"},
        {"enum key without a member",
         [] {
             // With no name to use, the number 5 becomes the key, quoted because JSON keys are
             // strings.
             return Serialize(std::map<ScoreKind, int>{{static_cast<ScoreKind>(5), 1}});
         },
         R"({"5":1})"},
        {"integer keys as decimal text",
         [] {
             return Serialize(std::map<int, int>{{-5, 1}, {12, 2}});
         },
         R"({"-5":1,"12":2})"},
        {"ordered map keeps insertion order",
         [] {
             // A sorted map would put alpha first.
             return Serialize(OrderedMap<std::string, int>{{"zeta", 1}, {"alpha", 2}, {"mid", 3}});
         },
         R"({"zeta":1,"alpha":2,"mid":3})"},
        {"null values inside maps stay",
         [] {
             // An empty optional is left out as a record member but kept as null under a map key.
             return Serialize(std::map<std::string, std::optional<int>>{{"a", std::nullopt}, {"b", 2}});
         },
         R"({"a":null,"b":2})"},
        {"special characters in keys",
         [] {
             return Serialize(std::map<std::string, int>{{"a \"b\"", 1}});
         },
         R"({"a \"b\"":1})"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.write(), c.expected) << c.name;
    }
}

TEST(JsonWrite, OmitAtDefaultLeavesOutOnlyDefaultMembers) {
    struct Case {
        const char* name;
        BoardOperation operation;
        const char* expected;
    };
    // FromCell and Weight are set to 0, which differs from their defaults of -1 and 1.5, so both
    // must be written.
    BoardOperation everything;
    everything.Operation = "merge";
    everything.FromCell = 0;
    everything.ToCell = 12;
    everything.ItemId = "bush_2";
    everything.Currency = CurrencyType::Star;
    everything.Weight = 0;
    BoardOperation someCells;
    someCells.Operation = "move";
    someCells.ToCell = 3;
    // The table copies the operations, so they have to be filled in before this point.
    const Case cases[] = {
        {"all at default", BoardOperation{}, "{}"},
        {"zero is not the default", everything,
         R"({"operation":"merge","fromCell":0,"toCell":12,"item":"bush_2","currency":"star","weight":0.0})"},
        {"some set", someCells, R"({"operation":"move","toCell":3})"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Serialize(c.operation), c.expected) << c.name;
    }
}

TEST(JsonWrite, NullRawValueMembersAreLeftOut) {
    // A local class cannot contain member templates, so the field list macro has to work without
    // them to compile here.
    struct Envelope {
        std::string Name = "n";
        JsonValue Payload;
        FG_JSON_FIELDS(Envelope, FG_FIELD(Name), FG_FIELD(Payload))
    };
    Envelope envelope;
    EXPECT_EQ(Serialize(envelope), R"({"name":"n"})");
    // Key b comes before a on purpose: a raw value keeps the order of its source text.
    envelope.Payload = JsonValue::parse(R"({"b":1,"a":2})");
    EXPECT_EQ(Serialize(envelope), R"({"name":"n","payload":{"b":1,"a":2}})");
}

TEST(JsonWrite, ExplicitNamesAreVerbatimButEnumValuesStayCamelCase) {
    struct Named {
        ScoreKind Kind = ScoreKind::HighScore;
        // A set optional is written as its bare value, with the enum's camel-case form.
        std::optional<ScoreKind> Maybe = ScoreKind::UIState;
        FG_JSON_FIELDS(Named, FG_FIELD_NAMED(Kind, "KIND"), FG_FIELD_NAMED(Maybe, "the maybe"))
    };
    EXPECT_EQ(Serialize(Named{}), R"({"KIND":"highScore","the maybe":"uiState"})");
}

TEST(JsonWrite, PrivateFieldListsAndExplicitNames) {
    // The explicit names are needed since the naming rule would leave _secret as it is. The field
    // list sits inside the class, which gives it access to the private members.
    EXPECT_EQ(Serialize(Sealed(7, "x")), R"({"secret":7,"label":"x"})");
}

} // namespace
