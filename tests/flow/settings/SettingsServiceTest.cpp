/*
 * Checks how the notification switch follows from two sources: the permission reported by the
 * scripted engagement library and the flag in local storage. Tests act through the settings
 * service, then look into the storage and at the recorded user updates.
 */
#include "tests/flow/settings/SettingsTestSupport.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace Quillmoor::Fablegrove::Settings::Testing {
namespace {

using Platform::Engagement::Parameters;

// Keeps a missing key apart from a stored false, since only the missing one means that the default
// applies.
std::optional<bool> Stored(SettingsRig& rig) {
    if (!rig.storage->HasKey(SettingsService::NotificationsEnabledKey)) {
        return std::nullopt;
    }
    return rig.storage->GetBool(SettingsService::NotificationsEnabledKey);
}

TEST(SettingsServiceTest, TheSwitchIsReadOnlyWhilePermittedAndAWithdrawnPermissionForgetsIt) {
    struct Case {
        bool permitted;
        std::optional<bool> stored;
        bool enabled;
        std::optional<bool> storedAfter;
    };
    // With the permission the stored value counts, and a missing one reads as on. Without it the
    // answer is off, and reading also removes a stored value: {false, true} ends with nothing
    // stored.
    const Case cases[] = {
        {true, std::nullopt, true, std::nullopt}, // on until switched off
        {true, true, true, true},
        {true, false, false, false},
        {false, true, false, std::nullopt},
        {false, false, false, std::nullopt},
        {false, std::nullopt, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SettingsRig rig;
        rig.sdk->notificationsPermitted = c.permitted;
        if (c.stored) {
            rig.storage->SetBool(SettingsService::NotificationsEnabledKey, *c.stored);
        }
        EXPECT_EQ(rig.settings->AreNotificationsPermitted(), c.permitted);
        EXPECT_EQ(rig.settings->AreNotificationsEnabled(), c.enabled) << c.permitted << " " << c.stored.value_or(-1);
        EXPECT_EQ(Stored(rig), c.storedAfter) << c.permitted << " " << c.stored.value_or(-1);
        EXPECT_TRUE(rig.sdk->userUpdates.empty()) << "reading sends nothing";
    }
}

TEST(SettingsServiceTest, SwitchingIsStoredAndSentAsThePushOptOutOnlyWhilePermitted) {
    SettingsRig rig;
    rig.settings->SetAreNotificationsEnabled(false);
    rig.settings->SetAreNotificationsEnabled(true);
    rig.settings->SetAreNotificationsEnabled(false);
    // The parameter is an opt-out, so it is the reverse of the switch: off sends "1" and on sends
    // "0".
    EXPECT_EQ(rig.sdk->userUpdates,
              (std::vector<Parameters>{
                  {{"swrve.opt_out.push", "1"}}, {{"swrve.opt_out.push", "0"}}, {{"swrve.opt_out.push", "1"}}}));
    EXPECT_EQ(Stored(rig), false);
    EXPECT_FALSE(rig.settings->AreNotificationsEnabled());

    // Without the permission a switch is ignored; a later permission starts from on again.
    rig.sdk->notificationsPermitted = false;
    rig.settings->SetAreNotificationsEnabled(true);
    EXPECT_EQ(rig.sdk->userUpdates.size(), 3u);
    EXPECT_FALSE(rig.settings->AreNotificationsEnabled());
    // The false stored earlier is gone, which is why the switch comes back on below.
    EXPECT_EQ(Stored(rig), std::nullopt);
    rig.sdk->notificationsPermitted = true;
    EXPECT_TRUE(rig.settings->AreNotificationsEnabled());
}

} // namespace
} // namespace Quillmoor::Fablegrove::Settings::Testing
