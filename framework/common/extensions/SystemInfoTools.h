#pragma once

#include <string>
#include <string_view>

namespace Quillmoor::Fablegrove::Common {

// Cached facts about the device for the log-in, the analytics context and the settings screen.
// We run on Linux, not on the phone: what the phone platform would supply is either read from the host
// (operating system, machine, language) or set by the app at start (platform name, screen resolution).
class SystemInfoTools {
public:
    static constexpr std::string_view DeviceIdStorageKey = "DeviceId";
    static constexpr std::string_view UidAlphabet = "_-0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

    // `size` characters drawn uniformly from UidAlphabet by the system's cryptographic source.
    static std::string GetUid(int size);

    // Persistent id of this installation: read from the preferences, or made and written there on first
    // use (saved with the store's next save). Forgotten when the store reloads, so a reloaded or moved
    // store is read again.
    static std::string DeviceId();
    // A new id for every process.
    static std::string DeviceSessionId();

    // The platform name the server expects; "Android" unless the app sets another.
    static std::string Platform();
    static void SetPlatform(std::string platform);

    // The phone platform's own device and advertising ids. There is no source for them here, so they read
    // as empty, which every caller treats as absent (not a valid system id) and falls back from.
    static std::string PlatformDeviceId();
    static std::string PlatformAdId();
    // Not empty and at least one letter or digit other than 0: all-zero and all-dash ids are placeholders.
    static bool IsValidSystemId(std::string_view systemId);

    // From the host's "<sysname> OS <release>" by the split rules below.
    static std::string OS();
    static std::string OSVersion();
    // From the host's "PC <machine>" by the split rules below.
    static std::string DeviceVendor();
    static std::string DeviceModel();

    // Two upper-case letters for the language of LC_ALL, LC_MESSAGES or LANG (first one set); "EN" for
    // any language the game does not know.
    static std::string SystemLanguageISOCode();

    // "<width>x<height>" of the engine's screen at first use, then cached; SetScreenResolution replaces the
    // cached text and ResetScreenResolution makes the next use read the screen again.
    static std::string ScreenResolution();
    static void SetScreenResolution(int width, int height);
    static void ResetScreenResolution() { _screenResolution.clear(); }

    struct OperatingSystemParts {
        std::string os;
        std::string osVersion;
    };
    // Split at " OS " and "/" with empty parts dropped; the first two parts, trimmed.
    static OperatingSystemParts SplitOperatingSystem(std::string_view description);

    struct DeviceModelParts {
        std::string vendor;
        std::string model;
    };
    // Split at single spaces, or at '-' when there is no space; vendor = first part, model = second part
    // and, when there is one, a space and the third part.
    static DeviceModelParts SplitDeviceModel(std::string_view deviceModel);

    // The language code for a POSIX locale name such as "de_DE.UTF-8".
    static std::string LanguageCodeForLocale(std::string_view locale);

private:
    static void FetchPlatformIds();
    static void FillOperatingSystem();
    static void FillDeviceModel();

    static inline std::string _deviceId;
    static inline std::string _platformAdId;
    static inline std::string _platformDeviceId;
    static inline std::string _os;
    static inline std::string _osVersion;
    static inline std::string _deviceModel;
    static inline std::string _deviceVendor;
    static inline std::string _screenResolution;
    static inline std::string _deviceSessionId;
    static inline std::string _platform = "Android";
    static inline bool _osFilled = false;
    static inline bool _deviceModelFilled = false;
};

} // namespace Quillmoor::Fablegrove::Common
