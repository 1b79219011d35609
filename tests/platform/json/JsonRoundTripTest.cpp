/*
 * Writes values to JSON text, reads the text back and compares the two. Comparing the second text
 * with the first covers written members in bulk, while checks on single members catch a value that
 * both passes would lose alike. Fixed texts pin the layout where order or omission matters. The
 * two-number converter has to be declared before the first test that serializes a path, because a
 * specialization must precede its first use.
 */
#include "JsonTestModel.h"
#include "platform/json/JsonBinding.h"

#include <gtest/gtest.h>
#include <limits>

namespace JsonTestModel::Geometry {

// A type with a hand-written form, through the JsonConverter extension point.
struct Vector2 {
    float X = 0;
    float Y = 0;
    // Compares floats exactly, so the point checks below pass when the text restores the very same
    // values.
    friend bool operator==(const Vector2&, const Vector2&) = default;
};

struct Path {
    std::vector<Vector2> Points;
    std::optional<Vector2> Anchor;
    FG_JSON_FIELDS(Path, FG_FIELD(Points), FG_FIELD(Anchor))
};

} // namespace JsonTestModel::Geometry

template <>
struct Platform::Json::JsonConverter<JsonTestModel::Geometry::Vector2> {
    // Written as a pair, the compact form the level files use.
    static void Write(const JsonTestModel::Geometry::Vector2& value, JsonValue& out) {
        // A plain widening of 0.1f to double would show as 0.10000000149011612; the path test
        // expects 0.1.
        out = JsonValue::array({Detail::ShortestFloat(value.X), Detail::ShortestFloat(value.Y)});
    }
    static void Read(const JsonValue& in, JsonTestModel::Geometry::Vector2& value) {
        // Checked before indexing. The message carries no position; the binding puts the path in
        // front, as the last test shows.
        if (!in.is_array() || in.size() != 2) {
            throw JsonException("expected [x, y]");
        }
        value.X = Detail::ReadFloat(in[0]);
        value.Y = Detail::ReadFloat(in[1]);
    }
};

namespace {

using namespace JsonTestModel::Wire;
using Platform::Core::DateTime;
using Platform::Core::DateTimeKind;
using Platform::Core::TimeSpan;
using Platform::Json::Deserialize;
using Platform::Json::Serialize;

TEST(JsonRoundTrip, PlayerStateSurvivesUnchanged) {
    PlayerState state;
    state.PlayerId = "p-\xC3\xA9";
    state.Count = -4;
    // An empty string is a set optional, so it must come back as "" and not as nullopt.
    state.Nickname = "";
    state.Kind = CurrencyType::Token;
    state.TypeName = "Gardener";
    state.Cell = 17;
    state.Items = {{"a", 1}, {"b", 0}, {"", -1}};
    auto reward = std::make_shared<ItemReward>();
    reward->Amount = 2;
    reward->Items = {{"c", 3}};
    // Held through the base pointer; the text has to carry enough to rebuild the derived type.
    state.Reward = reward;
    for (const char* key : {"zeta", "Alpha", "mid", "PlayerId", "0"}) {
        // The right side is evaluated before the key is inserted, so zeta gets 0 and "0" gets 4.
        // The keys are deliberately unsorted.
        state.Counters[key] = static_cast<int>(state.Counters.size());
    }

    const std::string text = Serialize(state);
    const PlayerState back = Deserialize<PlayerState>(text);
    EXPECT_EQ(Serialize(back), text);
    EXPECT_EQ(back.PlayerId, state.PlayerId);
    EXPECT_EQ(back.Nickname, std::optional<std::string>(""));
    EXPECT_EQ(back.Kind, CurrencyType::Token);
    EXPECT_EQ(back.Cell, 17);
    // Stops the test here on a wrong size, before Items[2] is indexed.
    ASSERT_EQ(back.Items.size(), 3u);
    EXPECT_EQ(back.Items[2].Count, -1);
    EXPECT_EQ(std::dynamic_pointer_cast<ItemReward>(back.Reward)->Items.at(0).Id, "c");
    EXPECT_EQ(back.Counters, state.Counters); // same keys in the same order
}

TEST(JsonRoundTrip, ScalarsAtTheirExtremes) {
    Scalars scalars;
    scalars.Flag = true;
    scalars.Small = std::numeric_limits<std::int8_t>::min();
    scalars.Byte = std::numeric_limits<std::uint8_t>::max();
    scalars.Big = std::numeric_limits<std::int64_t>::min();
    // Too large for a signed 64-bit integer and not exact as a double.
    scalars.Huge = std::numeric_limits<std::uint64_t>::max();
    scalars.Int = std::numeric_limits<int>::max();
    scalars.Single = std::numeric_limits<float>::denorm_min();
    // The sum is 0.30000000000000004, which needs all 17 significant digits.
    scalars.Double = 0.1 + 0.2;
    // The length keeps the embedded zero: 3 + 1 + 4 characters. Without it the string would end at
    // "nul".
    scalars.Text = std::string("nul\0byte", 8);
    scalars.Score = ScoreKind::ID;
    scalars.When = DateTime::MaxValue;
    scalars.Span = TimeSpan::MinValue;

    const std::string text = Serialize(scalars);
    const Scalars back = Deserialize<Scalars>(text);
    EXPECT_EQ(Serialize(back), text);
    EXPECT_EQ(back.Big, scalars.Big);
    EXPECT_EQ(back.Huge, scalars.Huge);
    EXPECT_EQ(back.Single, scalars.Single);
    EXPECT_EQ(back.Double, scalars.Double);
    EXPECT_EQ(back.Text, scalars.Text);
    EXPECT_EQ(back.When, DateTime::MaxValue);
    EXPECT_EQ(back.Span, TimeSpan::MinValue);
}

TEST(JsonRoundTrip, DatesKeepTicksAndKind) {
    // Seven extra ticks give a fraction finer than a millisecond. The first and last values share
    // their ticks and differ in kind, hence the two separate checks.
    for (const DateTime value : {DateTime::MinValue, DateTime(2020, 1, 2, 3, 4, 5, 6, DateTimeKind::Utc).AddTicks(7),
                                 DateTime::MaxValue, DateTime::SpecifyKind(DateTime::MinValue, DateTimeKind::Utc)}) {
        const DateTime back = Deserialize<DateTime>(Serialize(value));
        EXPECT_EQ(back.Ticks(), value.Ticks()) << Serialize(value);
        EXPECT_EQ(back.Kind(), value.Kind()) << Serialize(value);
    }
    EXPECT_EQ(Serialize(DateTime::MinValue), R"("0001-01-01T00:00:00")");
}

TEST(JsonRoundTrip, ContainersOfEveryKind) {
    Containers containers;
    containers.Numbers = {};
    containers.ByName = {{"b", 2}, {"a", 1}};
    containers.ById = {{7, "seven"}};
    // Sorted by enum value, so HighScore (3) is written before UIState (9) despite the order here.
    containers.ByScore = {{ScoreKind::UIState, 1}, {ScoreKind::HighScore, 2}};
    // Insertion order holds for this map: 443 stays ahead of 80.
    containers.ByPort[443] = true;
    containers.ByPort[80] = false;
    containers.Maybe.reset();
    containers.Item.reset();
    containers.Holes = {std::nullopt, 2};
    containers.Notes = {{"n", std::nullopt}, {"m", "x"}};
    containers.Grid = {{}, {{"g", 1}}};
    containers.Bits = {false, true};

    const std::string text = Serialize(containers);
    EXPECT_EQ(text,
              R"({"numbers":[],"byName":{"a":1,"b":2},"byId":{"7":"seven"},"byScore":{"HighScore":2,"UIState":1},)"
              R"("byPort":{"443":true,"80":false},"holes":[null,2],"notes":{"m":"x","n":null},)"
              R"("grid":[[],[{"id":"g","count":1}]],"bits":[false,true]})");
    const Containers back = Deserialize<Containers>(text);
    EXPECT_EQ(back.ByName, containers.ByName);
    EXPECT_EQ(back.ById, containers.ById);
    EXPECT_EQ(back.ByScore, containers.ByScore);
    EXPECT_EQ(back.ByPort, containers.ByPort);
    EXPECT_EQ(back.Holes, containers.Holes);
    EXPECT_EQ(back.Notes, containers.Notes);
    // ItemValue has no equality operator, so an id is compared instead of the whole grid.
    EXPECT_EQ(back.Grid.at(1).at(0).Id, "g");
    EXPECT_EQ(back.Bits, containers.Bits);
    // Empty members were left out of the text, so reading gives the record's defaults: absent is not null.
    EXPECT_EQ(back.Maybe, 5);
    EXPECT_NE(back.Item, nullptr);
}

TEST(JsonRoundTrip, ConverterTypes) {
    JsonTestModel::Geometry::Path path;
    path.Points = {{0.1f, 2}, {-3.5f, 1e-3f}};
    const std::string text = Serialize(path);
    EXPECT_EQ(text, R"({"points":[[0.1,2.0],[-3.5,0.001]]})");
    EXPECT_EQ(Deserialize<JsonTestModel::Geometry::Path>(text).Points, path.Points);
    // Whole numbers are accepted for float members, and points may be missing.
    EXPECT_EQ(Deserialize<JsonTestModel::Geometry::Path>(R"({"anchor":[1,2]})").Anchor,
              (JsonTestModel::Geometry::Vector2{1, 2}));
    try {
        (void)Deserialize<JsonTestModel::Geometry::Path>(R"({"points":[[1,2],[3]]})");
        FAIL() << "no exception";
    } catch (const Platform::Json::JsonException& error) {
        // [1,2] passes and [3] fails on its size, so the path names index 1.
        EXPECT_STREQ(error.what(), "$.points[1]: expected [x, y]");
    }
}

} // namespace
