#include "JsonLightHeaderRecords.h"

#include <gtest/gtest.h>

// This file must build without the JSON library's full header: that is the point of the light one.
#ifdef INCLUDE_NLOHMANN_JSON_HPP_
#error "platform/json/Json.h pulled in nlohmann/json.hpp"
#endif

namespace {

using JsonTestModel::Light::Calendar;
using JsonTestModel::Light::Season;

TEST(JsonLightHeader, SerializesThroughExplicitInstantiations) {
    Calendar calendar;
    calendar.Current = Season::Summer;
    calendar.Events = {"fair"};
    const std::string text = Platform::Json::Serialize(calendar);
    EXPECT_EQ(text, R"({"current":"summer","events":["fair"]})");
    EXPECT_EQ(Platform::Json::Deserialize<Calendar>(text).Current, Season::Summer);
    EXPECT_THROW((void)Platform::Json::Deserialize<Calendar>(R"({"current":"Winter"})"), Platform::Json::JsonException);
    EXPECT_EQ(Platform::Json::EnumToString(Season::Summer), "Summer");
    Season parsed = Season::Spring;
    EXPECT_TRUE(Platform::Json::TryParseEnum("SUMMER", parsed));
    EXPECT_EQ(parsed, Season::Summer);
}

} // namespace
