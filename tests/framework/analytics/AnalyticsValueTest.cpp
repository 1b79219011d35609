/*
 * Checks what an AnalyticsValue holds and how it is written: plain values, shared JSON and
 * functions all end as JSON through ToJson, which runs a function on the way. Property lists then
 * make a round trip through Serialize and Deserialize, where the order is kept and a live function
 * comes back as the plain number it gave.
 */
#include "framework/analytics/AnalyticsValue.h"

#include "platform/json/JsonBinding.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>

using namespace Quillmoor::Fablegrove::Analytics;
using Json = AnalyticsValue::Json;

namespace {

TEST(AnalyticsValueTest, WritesEachKindAsJson) {
    // Shared by the table's function and the later counter, so the expected numbers depend on the
    // order of use: ToJson in the loop gives 1, then the two Evaluate calls give 2 and 3. Building
    // a value must not call its function.
    int calls = 0;
    const struct {
        const char* label;
        AnalyticsValue value;
        const char* json;
    } cases[] = {
        {"none", AnalyticsValue(), "null"},
        {"bool", true, "true"},
        {"int", -3, "-3"},
        {"int64", std::int64_t{9'000'000'000}, "9000000000"},
        {"unsigned", 7u, "7"},
        {"size", std::size_t{12}, "12"},
        {"double", 2.5, "2.5"},
        {"float", 0.5f, "0.5"},
        {"text", "Tree1", R"("Tree1")"},
        {"string_view", std::string_view("Box"), R"("Box")"},
        {"json", std::make_shared<const Json>(Json::parse(R"([{"id":"q1"},2])")), R"([{"id":"q1"},2])"},
        {"null json", std::shared_ptr<const Json>(), "null"},
        {"function", [&] { return ++calls; }, "1"},
        {"function giving none", [] { return AnalyticsValue(); }, "null"},
        {"function giving a function", [] { return AnalyticsValue([] { return 1; }); }, "null"},
        {"empty function", AnalyticsValueFunction(), "null"},
    };
    for (const auto& c : cases) {
        // Only one level of function is followed: a function that returns another function is
        // written as null instead of being run further.
        EXPECT_EQ(c.value.ToJson().dump(), c.json) << c.label;
    }
    EXPECT_FALSE(AnalyticsValue(AnalyticsValueFunction()).HasValue());
    // Evaluated every time it is used.
    const AnalyticsValue counter([&] { return ++calls; });
    EXPECT_EQ(counter.Evaluate().ToJson(), 2);
    EXPECT_EQ(counter.Evaluate().ToJson(), 3);
}

TEST(AnalyticsValueTest, PropertiesGoThroughTheSharedJsonWriterAndReaderInOrder) {
    AnalyticsProperties properties;
    properties["Z"] = "last letter first";
    properties["Count"] = 3;
    properties["Ratio"] = 0.25;
    properties["On"] = false;
    properties["Quests"] = std::make_shared<const Json>(Json::parse(R"([{"id":"q1","progress":2}])"));
    properties["Live"] = [] { return 40; };
    properties["Nothing"] = AnalyticsValue();
    const std::string text =
        R"({"Z":"last letter first","Count":3,"Ratio":0.25,"On":false,"Quests":[{"id":"q1","progress":2}],)"
        R"("Live":40,"Nothing":null})";
    EXPECT_EQ(Platform::Json::Serialize(properties), text);
    EXPECT_EQ(ToJson(properties).dump(), text);

    const auto read = Platform::Json::Deserialize<AnalyticsProperties>(text);
    EXPECT_EQ(Platform::Json::Serialize(read), text);
    // A whole number is read back as int64 and one with a fraction as double, so the kind survives
    // as well as the text.
    EXPECT_TRUE(std::holds_alternative<std::int64_t>(read.at("Count").Raw()));
    EXPECT_TRUE(std::holds_alternative<double>(read.at("Ratio").Raw()));
    EXPECT_FALSE(read.at("Nothing").HasValue());

    // This is 2^64 - 1, above the int64 maximum of 9223372036854775807, so it is held as a double,
    // which gives up exact digits instead of wrapping to a negative number.
    const auto big = Platform::Json::Deserialize<AnalyticsProperties>(R"({"Big":18446744073709551615})");
    EXPECT_TRUE(std::holds_alternative<double>(big.at("Big").Raw()));
}

} // namespace
