/*
 * Pins down which server addresses are accepted, where the settings file is looked for, how it is
 * loaded and what its errors say. EnvironmentConfig keeps its values in static state, so each test
 * applies or loads its own settings before reading them back. Game server addresses pass through
 * the same rule whether they come from Apply, TrySetApiEndpoint or a file. A last test covers the
 * placing of the environment menu.
 */
#include "flow/environment/EnvironmentConfig.h"

#include "flow/environment/EnvironmentSelectionMenu.h"
#include "tests/support/TempDataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace Quillmoor::Fablegrove::Environment {
namespace {

TEST(EnvironmentConfigTest, ServerAddressesAreCheckedAndGetATrailingSlash) {
    // An empty expected value means refused. Any https host passes, but plain http only on
    // loopback, and a query or a missing scheme is refused. The slash is added only where it is
    // missing: /v2 and /v2/ both end as /v2/.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"https://api.example.test", "https://api.example.test/"},
        {"https://api.example.test/v2", "https://api.example.test/v2/"},
        {"https://api.example.test/v2/", "https://api.example.test/v2/"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/"},
        {"http://localhost:8080/api", "http://localhost:8080/api/"},
        {"http://api.example.test/", std::nullopt},
        {"https://api.example.test/?x=1", std::nullopt},
        {"api.example.test", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(EnvironmentConfig::NormalizeServerAddress(input), expected) << input;
    }
}

TEST(EnvironmentConfigTest, RefusedAddressLeavesTheEndpointAlone) {
    EnvironmentSettings settings;
    settings.ApiEndpoint = "https://one.example.test";
    EnvironmentConfig::Apply(settings);
    EXPECT_EQ(EnvironmentConfig::ApiEndpoint(), "https://one.example.test/");
    // A refusal is reported by the return value and must leave the earlier address in place, not
    // clear it.
    EXPECT_FALSE(EnvironmentConfig::TrySetApiEndpoint("http://two.example.test/"));
    EXPECT_EQ(EnvironmentConfig::ApiEndpoint(), "https://one.example.test/");
    EXPECT_TRUE(EnvironmentConfig::TrySetApiEndpoint("https://two.example.test/x"));
    EXPECT_EQ(EnvironmentConfig::ApiEndpoint(), "https://two.example.test/x/");
}

TEST(EnvironmentConfigTest, SettingsPathComesFromTheCommandLineThenTheEnvironment) {
    ::unsetenv(EnvironmentConfig::SettingsPathVariable);
    // The variable is cleared first, since a value set in the shell running the tests would win
    // over the default path.
    EXPECT_EQ(EnvironmentConfig::SettingsPath({}), EnvironmentConfig::DefaultSettingsPath);
    ::setenv(EnvironmentConfig::SettingsPathVariable, "/tmp/from-env.json", 1);
    EXPECT_EQ(EnvironmentConfig::SettingsPath({"fablegrove"}), "/tmp/from-env.json");
    // The variable is still set here, so these two lines show that the command line goes first,
    // with the path as a separate argument or after an equals sign.
    EXPECT_EQ(EnvironmentConfig::SettingsPath({"fablegrove", "--environment", "a.json"}), "a.json");
    EXPECT_EQ(EnvironmentConfig::SettingsPath({"fablegrove", "--environment=b.json"}), "b.json");
    ::unsetenv(EnvironmentConfig::SettingsPathVariable);
}

TEST(EnvironmentConfigTest, LoadsEveryMemberFromTheFile) {
    Platform::Testing::TempDataFolder folder;
    auto path = folder.File("environment.json").string();
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before LoadFromFile opens it.
    std::ofstream(path) << R"({"consentConfigEndpoint":"https://cdn.example.test/consent-prod.json",
        "apiEndpoint":"https://api.example.test","kafkaEndpoint":"https://ev.example.test:8084/topics/",
        "swrveApiKey":"k","swrveAppId":123,"singularApiKey":"s_1","singularApiSecret":"sec"})";
    EnvironmentConfig::LoadFromFile(path);
    // This address names a document and comes back unchanged; the game server address below gains
    // a slash.
    EXPECT_EQ(EnvironmentConfig::ConsentConfigEndpoint(), "https://cdn.example.test/consent-prod.json");
    EXPECT_EQ(EnvironmentConfig::ApiEndpoint(), "https://api.example.test/");
    EXPECT_EQ(EnvironmentConfig::KafkaEndpoint(), "https://ev.example.test:8084/topics/");
    EXPECT_EQ(EnvironmentConfig::SwrveApiKey(), "k");
    EXPECT_EQ(EnvironmentConfig::SwrveAppId(), 123);
    EXPECT_EQ(EnvironmentConfig::SingularApiKey(), "s_1");
    EXPECT_EQ(EnvironmentConfig::SingularApiSecret(), "sec");
    EXPECT_ANY_THROW(EnvironmentConfig::LoadFromFile(folder.File("missing.json").string()));
}

TEST(EnvironmentConfigTest, SettingsErrorsNameTheFileTheValueAndTheRule) {
    Platform::Testing::TempDataFolder folder;
    const auto path = folder.File("environment.json").string();
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    const std::string rule = EnvironmentConfig::AddressRule;
    // The game server address is required, so an empty object fails on it. The consent and event
    // stream rows give a valid one first, to reach the check they are about. Broken JSON has no
    // expected message, because the parser's wording is not fixed here; an empty text is found in
    // any message, which leaves only the check of the prefix.
    const Case cases[] = {
        {"plain http game server", R"({"apiEndpoint":"http://api.example.test/"})",
         "ApiEndpoint \"http://api.example.test/\" is not an allowed address: " + rule},
        {"no game server", R"({})", "ApiEndpoint \"\" is not an allowed address"},
        {"plain http consent", R"({"apiEndpoint":"https://a.test/","consentConfigEndpoint":"http://cdn.test/c.json"})",
         "ConsentConfigEndpoint \"http://cdn.test/c.json\" is not an allowed address: " + rule},
        {"event stream elsewhere", R"({"apiEndpoint":"https://a.test/","kafkaEndpoint":"ftp://ev.test/topics/"})",
         "KafkaEndpoint \"ftp://ev.test/topics/\""},
        {"broken JSON", R"({"apiEndpoint":)", ""},
    };
    for (const auto& c : cases) {
        std::ofstream(path, std::ios::trunc) << c.text;
        try {
            EnvironmentConfig::LoadFromFile(path);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const std::exception& error) {
            const std::string what = error.what();
            // Searching backwards from position 0 can match only at the very start, so this tests
            // that the message begins with the file's path.
            EXPECT_EQ(what.rfind("Environment settings " + path + ": ", 0), 0u) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
    // Loopback http and unset outside services are fine.
    std::ofstream(path, std::ios::trunc) << R"({"apiEndpoint":"http://localhost:8080","kafkaEndpoint":""})";
    EXPECT_NO_THROW(EnvironmentConfig::LoadFromFile(path));

    try {
        // A path that exists but is a folder must get its own message instead of a parsing error.
        EnvironmentConfig::LoadFromFile(folder.Path().string());
        ADD_FAILURE() << "a folder was accepted";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("is a folder, not a settings file"), std::string::npos);
    }
}

TEST(EnvironmentConfigTest, TheShippedSettingsFileIsValid) {
    // The path is built from this source file's own: three folders up from tests/flow/environment
    // is the root that holds assets. A change to the shipped file that breaks the address rule
    // fails here.
    EXPECT_NO_THROW(EnvironmentConfig::LoadFromFile(
        (std::filesystem::path(__FILE__).parent_path() / "../../../assets/environment.json").string()));
}

TEST(EnvironmentSelectionMenuTest, MenuAreaIsCentredFromMidHeight) {
    // Odd sizes show the rounding: 1081 / 2 gives 540, and half the width of 300 taken off leaves
    // x at 390, while 721 / 2 gives y as 360. Halves that kept their fraction would fail the
    // comparison.
    auto area = EnvironmentSelectionMenu::MenuArea(1081, 721);
    EXPECT_EQ(area.x, 540 - 150);
    EXPECT_EQ(area.y, 360);
    EXPECT_EQ(area.width, 300);
    EXPECT_EQ(area.height, 300);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Environment
