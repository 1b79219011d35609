/*
 * Checks the text that states the local time zone as an offset from UTC in hours, by switching the
 * process through zones east of, west of and on UTC.
 */
#include "startup/bootstrap/BootstrapStateService.h"

#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using Quillmoor::Fablegrove::Bootstrap::BootstrapStateService;

// "0.0" in hours, whatever the sign and the half hours.
TEST(BootstrapStateServiceTest, TheTimeZoneIsTheOffsetFromUtcInHoursWithOneDecimal) {
    // POSIX zone strings count hours west of UTC as positive, so the sign turns round: FGE-5:30
    // lies five and a half hours east and gives "5.5", while FGW+9:30 gives "-9.5".
    const std::vector<std::pair<std::string, std::string>> zones = {
        {"FGE-5:30", "5.5"}, {"FGW+3", "-3.0"}, {"UTC0", "0.0"}, {"FGE-13", "13.0"}, {"FGW+9:30", "-9.5"}};
    for (const auto& [zone, text] : zones) {
        // Holds for one pass of the loop, so each zone is set afresh.
        Platform::Testing::ScopedTimeZone inZone(zone);
        EXPECT_EQ(BootstrapStateService::TimeZoneOffsetText(), text) << zone;
    }
}
