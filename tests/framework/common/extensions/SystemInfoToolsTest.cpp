/*
 * Covers generated ids, the stored device id, the parsing of system and model descriptions, the
 * language choice and the cached screen size. The parsers are plain functions tested with tables,
 * but the device id lives in the preferences, and the platform name and resolution live in state
 * shared by the whole process. Tests that touch that shared state therefore isolate it with a
 * temporary folder or scoped variables, or set it back before they end.
 */
#include "framework/common/extensions/SystemInfoTools.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/Screen.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/ScopedEnv.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>

using Platform::Engine::Preferences;
using Quillmoor::Fablegrove::Common::SystemInfoTools;

namespace {

// Also true for an empty string, so the callers check the length separately.
bool InAlphabet(const std::string& id) {
    return id.find_first_not_of(SystemInfoTools::UidAlphabet) == std::string::npos;
}

using Platform::Testing::ScopedEnv;

class DeviceIdTest : public ::testing::Test {
protected:
    // Gives each test its own data folder, so an id stored by one test is not found by another.
    Platform::Testing::TempDataFolder folder;
};

} // namespace

TEST(SystemInfoToolsTest, UidsHaveTheLengthAndAlphabetAndDoNotRepeat) {
    // Size 0 is valid and gives an empty id; only the negative size tested at the end throws.
    for (const int size : {0, 1, 16, 18, 20, 300}) {
        const std::string id = SystemInfoTools::GetUid(size);
        EXPECT_EQ(id.size(), static_cast<std::size_t>(size));
        EXPECT_TRUE(InAlphabet(id)) << id;
    }
    std::set<std::string> ids;
    for (int i = 0; i < 1000; ++i) {
        ids.insert(SystemInfoTools::GetUid(16));
    }
    EXPECT_EQ(ids.size(), 1000u);
    EXPECT_THROW(SystemInfoTools::GetUid(-1), Platform::Core::ArgumentOutOfRangeException);
}

TEST(SystemInfoToolsTest, UidCharactersCoverTheWholeAlphabet) {
    // 64,000 draws: a character that never appears means a mapping that cannot reach it.
    const std::string draws = SystemInfoTools::GetUid(64000);
    for (const char c : SystemInfoTools::UidAlphabet) {
        EXPECT_NE(draws.find(c), std::string::npos) << c;
    }
}

TEST_F(DeviceIdTest, IsMadeOnceAndWrittenToThePreferences) {
    const std::string id = SystemInfoTools::DeviceId();
    EXPECT_EQ(id.size(), 16u);
    EXPECT_TRUE(InAlphabet(id)) << id;
    // The id is in the preferences as soon as it has been asked for, which is what makes the
    // second call return the same one.
    EXPECT_EQ(Preferences::GetString("DeviceId"), id);
    EXPECT_EQ(SystemInfoTools::DeviceId(), id);
}

TEST_F(DeviceIdTest, SurvivesASavedReloadButNotAnUnsavedOne) {
    const std::string id = SystemInfoTools::DeviceId();
    // Reload discards values that were not saved, so the id survives only because of this call.
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_EQ(SystemInfoTools::DeviceId(), id);

    // A second folder, created while the fixture's own still exists, starts without a stored id,
    // so the next call has to make a new one.
    Platform::Testing::TempDataFolder freshInstall;
    const std::string other = SystemInfoTools::DeviceId();
    EXPECT_NE(other, id);
    Preferences::Reload(); // never saved
    // DeviceId neither saves by itself nor keeps a copy in memory: once the unsaved value is
    // dropped, another id is made.
    EXPECT_NE(SystemInfoTools::DeviceId(), other);
}

TEST_F(DeviceIdTest, TakesAnExistingIdAndReplacesAnEmptyOne) {
    Preferences::SetString("DeviceId", "kept-from-before");
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    // A stored id is returned as it is, not replaced by a generated one.
    EXPECT_EQ(SystemInfoTools::DeviceId(), "kept-from-before");

    // An empty entry counts as missing, so a new id is made and written over it.
    Preferences::SetString("DeviceId", "");
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    const std::string id = SystemInfoTools::DeviceId();
    EXPECT_EQ(id.size(), 16u);
    EXPECT_EQ(Preferences::GetString("DeviceId"), id);
}

TEST(SystemInfoToolsTest, SessionIdIsFixedForTheProcess) {
    const std::string session = SystemInfoTools::DeviceSessionId();
    EXPECT_EQ(session.size(), 18u);
    EXPECT_TRUE(InAlphabet(session));
    // Nothing is stored in the preferences for this check; the id stays the same between calls in
    // one process.
    EXPECT_EQ(SystemInfoTools::DeviceSessionId(), session);
}

TEST(SystemInfoToolsTest, ValidSystemIdsHoldALetterOrANonZeroDigit) {
    struct Case {
        const char* id;
        bool valid;
    };
    // One letter or one digit other than 0 is enough. Zeros, dashes and spaces alone are what an
    // id without content looks like, whatever its length.
    for (const auto& c : {Case{"", false}, Case{"0000000000000000", false}, Case{"00000000-0000-0000-0000", false},
                          Case{"----", false}, Case{"   ", false}, Case{"0000000000000001", true}, Case{"a", true},
                          Case{"00000000-0000-000A", true}, Case{"9774d56d682e549c", true}}) {
        // The quotes make empty and blank ids visible in a failure message.
        EXPECT_EQ(SystemInfoTools::IsValidSystemId(c.id), c.valid) << '"' << c.id << '"';
    }
}

TEST(SystemInfoToolsTest, PlatformIdsHaveNoSourceHereAndAreNotValid) {
    EXPECT_EQ(SystemInfoTools::PlatformDeviceId(), "");
    EXPECT_EQ(SystemInfoTools::PlatformAdId(), "");
    // Ties the two together: the empty result is one that the validity check rejects.
    EXPECT_FALSE(SystemInfoTools::IsValidSystemId(SystemInfoTools::PlatformDeviceId()));
}

TEST(SystemInfoToolsTest, OperatingSystemSplitsAtOsAndSlash) {
    struct Case {
        const char* description;
        const char* os;
        const char* version;
    };
    // The text is cut at " OS " and at "/", and the first two pieces are trimmed and used, so "A
    // OS B OS C" loses C. "iOS 16.1" has no space before OS and stays whole. In "/ 12" nothing
    // stands before the slash, so 12 moves up to the name, but a blank piece between two
    // separators keeps its place and leaves the version empty.
    for (const auto& c : {Case{"Android OS 11 / API-30 (RP1A.200720.012/G991BXXU3AUE1)", "Android", "11"},
                          Case{"Linux OS 6.1.0-18-amd64", "Linux", "6.1.0-18-amd64"}, Case{"", "", ""},
                          Case{" OS ", "", ""}, Case{"iOS 16.1", "iOS 16.1", ""}, Case{"/ 12", "12", ""},
                          Case{"Android OS  / 12", "Android", ""}, Case{"A OS B OS C", "A", "B"}}) {
        const auto parts = SystemInfoTools::SplitOperatingSystem(c.description);
        EXPECT_EQ(parts.os, c.os) << c.description;
        EXPECT_EQ(parts.osVersion, c.version) << c.description;
    }
}

TEST(SystemInfoToolsTest, DeviceModelSplitsAtSpacesOrElseDashes) {
    struct Case {
        const char* deviceModel;
        const char* vendor;
        const char* model;
    };
    // Dashes separate only when there is no space. The first piece is the vendor, and the next two
    // are joined by a space, so "A-B-C-D" gives "B C" and drops D. In "Acme  X1" the double space
    // makes an empty second piece, which leaves the model with a leading space.
    for (const auto& c :
         {Case{"Acme-X1-Pro", "Acme", "X1 Pro"}, Case{"Acme", "Acme", ""},
          Case{"samsung SM-G991B", "samsung", "SM-G991B"}, Case{"Google Pixel 7 Pro", "Google", "Pixel 7"},
          Case{"A-B-C-D", "A", "B C"}, Case{"Acme  X1", "Acme", " X1"}, Case{"", "", ""}}) {
        const auto parts = SystemInfoTools::SplitDeviceModel(c.deviceModel);
        EXPECT_EQ(parts.vendor, c.vendor) << c.deviceModel;
        EXPECT_EQ(parts.model, c.model) << c.deviceModel;
    }
}

TEST(SystemInfoToolsTest, HostFactsComeFromTheKernel) {
    EXPECT_EQ(SystemInfoTools::OS(), "Linux");
    // The version and model depend on the machine running the test, so they are only required to
    // be present.
    EXPECT_FALSE(SystemInfoTools::OSVersion().empty());
    EXPECT_EQ(SystemInfoTools::DeviceVendor(), "PC");
    EXPECT_FALSE(SystemInfoTools::DeviceModel().empty());
}

TEST(SystemInfoToolsTest, LanguageCodesFollowTheGamesTable) {
    struct Case {
        const char* locale;
        const char* code;
    };
    // The region is normally ignored and case does not matter, so "PT_br" gives PT. Some languages
    // map to a code other than their own letters, such as "he" to IW. Chinese is the exception on
    // regions: "zh" alone gives ZH, but with a region or script it falls back to EN, as unknown
    // locales do.
    for (const auto& c : {Case{"de_DE.UTF-8", "DE"}, Case{"en_US", "EN"}, Case{"fr", "FR"}, Case{"PT_br", "PT"},
                          Case{"he_IL.UTF-8", "IW"}, Case{"id_ID", "IN"}, Case{"be_BY", "BY"},
                          Case{"nb_NO.UTF-8", "NO"}, Case{"sr_RS@latin", "SH"}, Case{"uk_UA", "UK"}, Case{"zh", "ZH"},
                          Case{"zh_CN.UTF-8", "EN"}, Case{"zh_TW", "EN"}, Case{"zh-Hant-TW", "EN"}, Case{"C", "EN"},
                          Case{"POSIX", "EN"}, Case{"", "EN"}, Case{"xx_YY", "EN"}}) {
        EXPECT_EQ(SystemInfoTools::LanguageCodeForLocale(c.locale), c.code) << c.locale;
    }
}

TEST(SystemInfoToolsTest, LanguageIsTakenFromTheFirstLocaleVariableSet) {
    // The two variables that could outrank LANG are cleared first, so the settings of the machine
    // running the test cannot change the result.
    ScopedEnv all("LC_ALL", nullptr);
    ScopedEnv messages("LC_MESSAGES", nullptr);
    ScopedEnv lang("LANG", "de_DE.UTF-8");
    EXPECT_EQ(SystemInfoTools::SystemLanguageISOCode(), "DE");
    {
        ScopedEnv overriding("LC_ALL", "fr_FR.UTF-8");
        EXPECT_EQ(SystemInfoTools::SystemLanguageISOCode(), "FR");
    }
    {
        // A variable that is set but empty is passed over, and LANG decides again.
        ScopedEnv empty("LC_ALL", "");
        EXPECT_EQ(SystemInfoTools::SystemLanguageISOCode(), "DE");
    }
    // With none of the variables set, the result is the EN fallback.
    ScopedEnv none("LANG", nullptr);
    EXPECT_EQ(SystemInfoTools::SystemLanguageISOCode(), "EN");
}

TEST(SystemInfoToolsTest, PlatformAndScreenResolutionAreSettable) {
    EXPECT_EQ(SystemInfoTools::Platform(), "Android");
    SystemInfoTools::SetPlatform("Other");
    EXPECT_EQ(SystemInfoTools::Platform(), "Other");
    // The name is held for the whole process, so it is put back for the tests that follow.
    SystemInfoTools::SetPlatform("Android");

    EXPECT_EQ(SystemInfoTools::ScreenResolution(), "1080x1920");
    SystemInfoTools::SetScreenResolution(720, 1280);
    EXPECT_EQ(SystemInfoTools::ScreenResolution(), "720x1280");
    SystemInfoTools::SetScreenResolution(1080, 1920);
}

TEST(SystemInfoToolsTest, ScreenResolutionIsTheEngineScreenAtFirstUse) {
    Platform::Engine::Screen::SetResolution(405, 720);
    // An earlier read or SetScreenResolution may have filled the cache; without the reset that
    // older value would be returned.
    SystemInfoTools::ResetScreenResolution();
    EXPECT_EQ(SystemInfoTools::ScreenResolution(), "405x720");
    // Cached: a later change of the screen is not seen until the cache is reset.
    Platform::Engine::Screen::SetResolution(720, 1280);
    EXPECT_EQ(SystemInfoTools::ScreenResolution(), "405x720");

    // Both the engine screen and the cached text must go back, or later tests would see the small
    // screen.
    Platform::Engine::Screen::ResetToDefaults();
    SystemInfoTools::ResetScreenResolution();
    EXPECT_EQ(SystemInfoTools::ScreenResolution(), "1080x1920");
}
