/*
 * Holds the one process-wide copy of the environment settings and guards what gets into it. At
 * start the path from SettingsPath goes to LoadFromFile, which parses the file and hands the
 * result to Apply; the getters read what Apply stored. Until then they return the defaults of an
 * empty settings object. NormalizeServerAddress decides for both Apply and TrySetApiEndpoint which
 * game-server address is accepted and in what form.
 */
#include "flow/environment/EnvironmentConfig.h"

#include "platform/core/Exceptions.h"
#include "platform/json/JsonBinding.h"
#include "platform/net/Uri.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Environment::EnvironmentSettings);

namespace Quillmoor::Fablegrove::Environment {

namespace {
// Built on the first call, so there is no dependence on the order of static initialisation. The
// string getters return references into this object, so a reference that is kept sees later
// changes.
EnvironmentSettings& Current() {
    static EnvironmentSettings settings;
    return settings;
}
} // namespace

const std::string& EnvironmentConfig::ConsentConfigEndpoint() {
    return Current().ConsentConfigEndpoint;
}
const std::string& EnvironmentConfig::ApiEndpoint() {
    return Current().ApiEndpoint;
}
const std::string& EnvironmentConfig::KafkaEndpoint() {
    return Current().KafkaEndpoint;
}
const std::string& EnvironmentConfig::SwrveApiKey() {
    return Current().SwrveApiKey;
}
std::int64_t EnvironmentConfig::SwrveAppId() {
    return Current().SwrveAppId;
}
const std::string& EnvironmentConfig::SingularApiKey() {
    return Current().SingularApiKey;
}
const std::string& EnvironmentConfig::SingularApiSecret() {
    return Current().SingularApiSecret;
}

std::string EnvironmentConfig::SettingsPath(const std::vector<std::string>& arguments) {
    const std::string option = SettingsPathOption;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // An option that is the last argument has no value: it matches neither form, and the
        // search goes on to the variable.
        if (arguments[i] == option && i + 1 < arguments.size()) {
            return arguments[i + 1];
        }
        // The position 0 makes rfind a prefix test: "--environment=a.json" gives "a.json".
        if (arguments[i].rfind(option + "=", 0) == 0) {
            return arguments[i].substr(option.size() + 1);
        }
    }
    // A variable that is set but empty counts as unset.
    if (const char* variable = std::getenv(SettingsPathVariable); variable && *variable) {
        return variable;
    }
    return DefaultSettingsPath;
}

EnvironmentSettings EnvironmentConfig::LoadFromFile(const std::string& path) {
    std::error_code ec;
    // Tested first because some platforms open a folder as a stream without an error. With the
    // error code a missing path does not throw here; the open below reports it.
    if (std::filesystem::is_directory(path, ec)) {
        throw Platform::Core::InvalidOperationException("Environment settings " + path +
                                                        " is a folder, not a settings file");
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw Platform::Core::InvalidOperationException("Environment settings not found: " + path);
    }
    std::ostringstream text;
    text << file.rdbuf();
    try {
        auto settings = Platform::Json::Deserialize<EnvironmentSettings>(text.str());
        // Inside the try, so that a refused address is reported with the file name as well.
        Apply(settings);
    } catch (const std::exception& error) {
        // Every problem names the file it is in.
        throw Platform::Core::InvalidOperationException("Environment settings " + path + ": " + error.what());
    }
    // The stored settings, not the parsed ones: ApiEndpoint may have gained its trailing slash.
    return Current();
}

std::string EnvironmentConfig::AddressProblem(std::string_view name, std::string_view address) {
    return std::string(name) + " \"" + std::string(address) + "\" is not an allowed address: " + AddressRule;
}

void EnvironmentConfig::Apply(const EnvironmentSettings& settings) {
    // Every check comes before the first write, so a refusal leaves the earlier settings whole.
    auto api = NormalizeServerAddress(settings.ApiEndpoint);
    if (!api) {
        throw Platform::Core::ArgumentException(AddressProblem("ApiEndpoint", settings.ApiEndpoint));
    }
    // The consent document and the event stream also see player data: the same rule, where they are set.
    const std::pair<const char*, const std::string*> others[] = {
        {"ConsentConfigEndpoint", &settings.ConsentConfigEndpoint}, {"KafkaEndpoint", &settings.KafkaEndpoint}};
    for (const auto& [name, address] : others) {
        // These two may be empty; ApiEndpoint has no such exception.
        if (!address->empty() && !Platform::Net::IsAllowedServerAddress(*address)) {
            throw Platform::Core::ArgumentException(AddressProblem(name, *address));
        }
    }
    Current() = settings;
    // Must follow the copy above, which brings the address as it was written.
    Current().ApiEndpoint = *api;
}

bool EnvironmentConfig::TrySetApiEndpoint(std::string_view address) {
    auto normalized = NormalizeServerAddress(address);
    if (!normalized) {
        return false;
    }
    Current().ApiEndpoint = *normalized;
    return true;
}

std::optional<std::string> EnvironmentConfig::NormalizeServerAddress(std::string_view address) {
    if (!Platform::Net::IsAllowedServerAddress(address)) {
        return std::nullopt;
    }
    auto uri = Platform::Net::UriReference::Parse(address);
    // Query and fragment would be dropped by every resolution anyway; refuse rather than surprise.
    if (uri.query || uri.fragment) {
        return std::nullopt;
    }
    // Resolving a relative path drops whatever follows the base's last slash. With base path
    // "/game", "login" would become "/login"; with "/game/" it becomes "/game/login".
    if (uri.path.empty() || uri.path.back() != '/') {
        uri.path += '/';
    }
    return uri.ToString();
}

} // namespace Quillmoor::Fablegrove::Environment
