#pragma once

#include "flow/environment/EnvironmentSettings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmoor::Fablegrove::Environment {

// The outside endpoints and client-library keys, read at the moment of use so that a new game-server
// address takes effect with the next request. Filled once at start from the deployment settings file;
// only ApiEndpoint changes afterwards (the environment debugger).
class EnvironmentConfig {
public:
    static constexpr const char* DefaultSettingsPath = "assets/environment.json";
    static constexpr const char* SettingsPathOption = "--environment";
    static constexpr const char* SettingsPathVariable = "FABLEGROVE_ENVIRONMENT";
    // What an address of the settings must be; named in every refusal.
    static constexpr const char* AddressRule =
        "use https, or plain http only on a loopback host (127.0.0.1, localhost, [::1]), with no query or fragment";

    static const std::string& ConsentConfigEndpoint();
    static const std::string& ApiEndpoint();
    static const std::string& KafkaEndpoint();
    static const std::string& SwrveApiKey();
    static std::int64_t SwrveAppId();
    static const std::string& SingularApiKey();
    static const std::string& SingularApiSecret();

    // The settings file to read: "--environment <path>" (or "--environment=<path>") on the command line,
    // else the FABLEGROVE_ENVIRONMENT variable, else the file under assets/.
    static std::string SettingsPath(const std::vector<std::string>& arguments);

    // Reads and applies the file; a missing or unreadable file is an error for the caller (the game
    // cannot reach its server without it), and every error names the file. Returns what was applied.
    static EnvironmentSettings LoadFromFile(const std::string& path);
    // Applies settings as they are. Refused, naming the setting, its value and the rule: an ApiEndpoint that is
    // no allowed server address, and a ConsentConfigEndpoint or KafkaEndpoint that is set but not allowed
    // (they receive player data too).
    static void Apply(const EnvironmentSettings& settings);
    static std::string AddressProblem(std::string_view name, std::string_view address);

    // Sets the game server's base address when `address` is an absolute https address (plain http only on
    // loopback hosts); a base without a trailing "/" gets one so relative paths keep its path. Returns
    // false and changes nothing otherwise.
    static bool TrySetApiEndpoint(std::string_view address);

    // The address in the form TrySetApiEndpoint would store, or none when it is refused.
    static std::optional<std::string> NormalizeServerAddress(std::string_view address);
};

} // namespace Quillmoor::Fablegrove::Environment
