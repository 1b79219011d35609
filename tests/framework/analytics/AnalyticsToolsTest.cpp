#include "framework/analytics/AnalyticsTools.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace Quillmoor::Fablegrove::Analytics {
namespace {

TEST(AnalyticsToolsTest, FilterPropertiesKeepsTheOtherEntriesInTheirOrder) {
    const AnalyticsProperties properties{{"b", 1}, {"TZ", "+01:00"}, {"a", "x"}, {"UserId", "p-1"}, {"c", true}};
    const auto filtered = AnalyticsTools::FilterProperties(properties, {"TZ", "UserId", "Missing"});
    EXPECT_EQ(ToJson(filtered).dump(), R"({"b":1,"a":"x","c":true})");
    EXPECT_EQ(ToJson(AnalyticsTools::FilterProperties(properties, {})).dump(), ToJson(properties).dump());
}

} // namespace
} // namespace Quillmoor::Fablegrove::Analytics
