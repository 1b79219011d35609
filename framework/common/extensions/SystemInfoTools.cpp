/*
 * Gathers facts about the device and the installation from the host's uname, the environment, the
 * engine's screen and the stored preferences, and keeps most of them in static fields. Operating
 * system and machine are read once, cut up by the public split methods and guarded by a filled
 * flag, while the ids and the screen text use an empty string to mean not yet known. GetUid makes
 * both the stored installation id and the session id. The language code is not cached but worked
 * out from the environment on each call.
 */
#include "framework/common/extensions/SystemInfoTools.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/Screen.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <fmt/format.h>
#include <sys/random.h>
#include <sys/utsname.h>
#include <system_error>
#include <utility>
#include <vector>

namespace Quillmoor::Fablegrove::Common {

// Inside the class the member function Platform() hides the namespace of the same name.
using ::Platform::Engine::Preferences;

namespace {

constexpr std::string_view Whitespace = " \t\n\r\f\v";

std::string Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(Whitespace);
    // Text of nothing but whitespace ends here, so the search from the back below is sure to find
    // a character.
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(Whitespace);
    return std::string(text.substr(first, last - first + 1));
}

// The parts are views into `text` and must not outlive it. Empty parts are kept, so "a  b" split
// at a space gives "a", "" and "b", and the result holds at least one part even for empty text;
// SplitDeviceModel relies on that when it reads the first part unchecked.
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// getrandom may deliver fewer bytes than asked for, or be interrupted by a signal before it
// delivers any. The loop goes on from the bytes already filled, and any other error is thrown, so
// a normal return means the whole buffer is random.
void FillRandom(unsigned char* buffer, std::size_t size) {
    std::size_t filled = 0;
    while (filled < size) {
        const ssize_t got = ::getrandom(buffer + filled, size - filled, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::system_error(errno, std::generic_category(), "getrandom");
        }
        filled += static_cast<std::size_t>(got);
    }
}

// "Linux OS 6.1.0-18-amd64": the shape the split rules expect of an operating-system description.
std::string HostOperatingSystem() {
    utsname host{};
    if (::uname(&host) != 0) {
        // Without a space after "OS" the separator does not match, so this fallback becomes the
        // whole name and leaves the version empty.
        return "Linux OS";
    }
    return fmt::format("{} OS {}", host.sysname, host.release);
}

// "PC x86_64": vendor and model as the split rules read them.
std::string HostDeviceModel() {
    utsname host{};
    if (::uname(&host) != 0) {
        return "PC";
    }
    return fmt::format("PC {}", host.machine);
}

// Changes ASCII letters only, so the result does not depend on the process locale as std::tolower
// would.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

struct LanguageCode {
    std::string_view locale; // ISO 639-1 language of a locale name
    std::string_view code;   // what the game and its server call that language
};

// The codes are the game's, not ISO's: Hebrew is IW, Indonesian IN, Belarusian BY.
constexpr std::array<LanguageCode, 46> LanguageCodes = {{
    {"af", "AF"}, {"ar", "AR"}, {"eu", "EU"}, {"be", "BY"}, {"bg", "BG"}, {"ca", "CA"}, {"cs", "CS"}, {"da", "DA"},
    {"nl", "NL"}, {"en", "EN"}, {"et", "ET"}, {"fo", "FO"}, {"fi", "FI"}, {"fr", "FR"}, {"de", "DE"}, {"el", "EL"},
    {"he", "IW"}, {"iw", "IW"}, {"hu", "HU"}, {"is", "IS"}, {"id", "IN"}, {"in", "IN"}, {"it", "IT"}, {"ja", "JA"},
    {"ko", "KO"}, {"lv", "LV"}, {"lt", "LT"}, {"no", "NO"}, {"nb", "NO"}, {"nn", "NO"}, {"pl", "PL"}, {"pt", "PT"},
    {"ro", "RO"}, {"ru", "RU"}, {"sh", "SH"}, {"sr", "SH"}, {"hr", "SH"}, {"bs", "SH"}, {"sk", "SK"}, {"sl", "SL"},
    {"es", "ES"}, {"sv", "SV"}, {"th", "TH"}, {"tr", "TR"}, {"uk", "UK"}, {"vi", "VI"},
}};

} // namespace

// Fills the string with random bytes, then maps each byte in place to a character of the alphabet.
// A size of 0 gives an empty id.
std::string SystemInfoTools::GetUid(int size) {
    if (size < 0) {
        throw ::Platform::Core::ArgumentOutOfRangeException("size", "The id length must not be negative.");
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    FillRandom(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
    // 64 divides 256, so the low six bits of a uniform byte are a uniform index.
    for (char& c : bytes) {
        // The mask yields 0 to 63, which needs an alphabet of exactly 64 characters: byte 0xC5
        // becomes index 5, the character '3'.
        c = UidAlphabet[static_cast<unsigned char>(c) & 0x3F];
    }
    return bytes;
}

std::string SystemInfoTools::DeviceId() {
    if (!_deviceId.empty()) {
        return _deviceId;
    }
    // A function-local static is initialised once, so repeated calls add no further handlers. This
    // runs before the cache is first filled, so a reload after that point clears it.
    static bool forgetOnReload = [] {
        Preferences::Reloaded().Subscribe([] { _deviceId.clear(); }).Detach();
        return true;
    }();
    (void)forgetOnReload;

    const std::string key(DeviceIdStorageKey);
    std::string id = Preferences::GetString(key);
    if (id.empty()) {
        id = GetUid(16);
        // The store gets the id before it is moved into the cache below, because the move leaves
        // `id` without a dependable value.
        Preferences::SetString(key, id);
    }
    _deviceId = std::move(id);
    return _deviceId;
}

std::string SystemInfoTools::DeviceSessionId() {
    if (_deviceSessionId.empty()) {
        _deviceSessionId = GetUid(18);
    }
    return _deviceSessionId;
}

std::string SystemInfoTools::Platform() {
    return _platform;
}

void SystemInfoTools::SetPlatform(std::string platform) {
    _platform = std::move(platform);
}

void SystemInfoTools::FetchPlatformIds() {
    // Ids, once they have a value, stay; an empty one is asked for again on the next read. On this host
    // there is no phone platform to ask, so both stay empty.
}

std::string SystemInfoTools::PlatformDeviceId() {
    if (_platformDeviceId.empty()) {
        FetchPlatformIds();
    }
    return _platformDeviceId;
}

std::string SystemInfoTools::PlatformAdId() {
    if (_platformAdId.empty()) {
        FetchPlatformIds();
    }
    return _platformAdId;
}

// One qualifying character decides the answer: "00-0a" is valid, "00-00" is not, and an empty id
// never enters the loop.
bool SystemInfoTools::IsValidSystemId(std::string_view systemId) {
    for (const char c : systemId) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '1' && c <= '9';
        if (letter || digit) {
            return true;
        }
    }
    return false;
}

// A flag marks the work as done because an empty version is a possible result and would otherwise
// cause a new read on each call. "Linux OS 6.1.0-18-amd64" gives "Linux" and "6.1.0-18-amd64".
void SystemInfoTools::FillOperatingSystem() {
    if (_osFilled) {
        return;
    }
    auto parts = SplitOperatingSystem(HostOperatingSystem());
    _os = std::move(parts.os);
    _osVersion = std::move(parts.osVersion);
    _osFilled = true;
}

std::string SystemInfoTools::OS() {
    FillOperatingSystem();
    return _os;
}

std::string SystemInfoTools::OSVersion() {
    FillOperatingSystem();
    return _osVersion;
}

// Flagged for the same reason as the operating system: the fallback "PC" has a vendor but no
// model.
void SystemInfoTools::FillDeviceModel() {
    if (_deviceModelFilled) {
        return;
    }
    auto parts = SplitDeviceModel(HostDeviceModel());
    _deviceVendor = std::move(parts.vendor);
    _deviceModel = std::move(parts.model);
    _deviceModelFilled = true;
}

std::string SystemInfoTools::DeviceVendor() {
    FillDeviceModel();
    return _deviceVendor;
}

std::string SystemInfoTools::DeviceModel() {
    FillDeviceModel();
    return _deviceModel;
}

std::string SystemInfoTools::SystemLanguageISOCode() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            // The first variable that is set decides, even when its language is unknown: LC_ALL=C
            // gives "EN" whatever LANG holds.
            return LanguageCodeForLocale(value);
        }
    }
    return "EN";
}

std::string SystemInfoTools::ScreenResolution() {
    // Empty stands for not read yet, which is also the state that ResetScreenResolution restores.
    if (_screenResolution.empty()) {
        _screenResolution = fmt::format("{}x{}", Platform::Engine::Screen::Width(), Platform::Engine::Screen::Height());
    }
    return _screenResolution;
}

void SystemInfoTools::SetScreenResolution(int width, int height) {
    _screenResolution = fmt::format("{}x{}", width, height);
}

// Walks the text once, with `start` at the beginning of the current part and `pos` at the place
// being tested. Dropping empty parts means that "/X/2" gives "X" and "2"; parts after the second
// are ignored.
SystemInfoTools::OperatingSystemParts SystemInfoTools::SplitOperatingSystem(std::string_view description) {
    constexpr std::array<std::string_view, 2> separators = {" OS ", "/"};
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    std::size_t pos = 0;
    const auto keep = [&parts](std::string_view part) {
        if (!part.empty()) {
            parts.push_back(part);
        }
    };
    while (pos < description.size()) {
        std::size_t matched = 0;
        for (const auto separator : separators) {
            // Near the end of the text the piece is shorter than the separator and simply compares
            // unequal.
            if (description.substr(pos, separator.size()) == separator) {
                matched = separator.size();
                break;
            }
        }
        if (matched == 0) {
            ++pos;
            continue;
        }
        keep(description.substr(start, pos - start));
        pos += matched;
        start = pos;
    }
    // The last part has no separator after it. `start` is at most the text's length here, so
    // substr cannot throw.
    keep(description.substr(start));

    OperatingSystemParts result;
    if (!parts.empty()) {
        result.os = Trim(parts[0]);
    }
    if (parts.size() > 1) {
        result.osVersion = Trim(parts[1]);
    }
    return result;
}

SystemInfoTools::DeviceModelParts SystemInfoTools::SplitDeviceModel(std::string_view deviceModel) {
    auto parts = SplitAt(deviceModel, ' ');
    // A single part means that no space was found. "A-B-C-D" then gives the vendor "A" and the
    // model "B C", with the fourth part dropped, while "A-B C" splits at the space and keeps its
    // dash.
    if (parts.size() == 1) {
        parts = SplitAt(deviceModel, '-');
    }
    DeviceModelParts result;
    result.vendor = std::string(parts[0]);
    if (parts.size() >= 2) {
        result.model = std::string(parts[1]);
        if (parts.size() >= 3) {
            result.model += ' ';
            result.model += parts[2];
        }
    }
    return result;
}

std::string SystemInfoTools::LanguageCodeForLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]; BCP 47 style "zh-Hant" is accepted as well.
    locale = locale.substr(0, locale.find_first_of(".@"));
    const std::size_t split = locale.find_first_of("_-");
    // Without a separator `split` is npos and the whole text is the language. "de_DE.UTF-8"
    // arrives here as "de_DE" and gives "de".
    const std::string language = Lower(locale.substr(0, split));
    std::string region;
    if (split != std::string_view::npos) {
        const std::string_view rest = locale.substr(split + 1);
        // Only the part right after the language counts: "zh-Hant-TW" gives "hant".
        region = Lower(rest.substr(0, rest.find_first_of("_-")));
    }

    if (language == "zh") {
        // Simplified and Traditional Chinese have no text of their own yet; plain Chinese has.
        for (const std::string_view variant : {"cn", "sg", "hans", "tw", "hk", "mo", "hant"}) {
            if (region == variant) {
                return "EN";
            }
        }
        // Reached for "zh" alone or with a region not listed above.
        return "ZH";
    }
    for (const auto& entry : LanguageCodes) {
        if (language == entry.locale) {
            return std::string(entry.code);
        }
    }
    // Also the answer for the "C" and "POSIX" locales, which match no entry.
    return "EN";
}

} // namespace Quillmoor::Fablegrove::Common
