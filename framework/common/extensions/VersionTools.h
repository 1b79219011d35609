#pragma once

#include <string>
#include <string_view>

namespace Quillmoor::Fablegrove::Common {

// The build's version texts in the shapes the log-in, analytics and asset bundle paths want.
class VersionTools {
public:
    static constexpr std::string_view BuildNumber = "44";
    static constexpr char VersionSplitSymbol = '.';

    // The application version set by the build, e.g. "1.2.3"; sent with the log-in.
    static std::string MajorMinorPatchVersions();
    // "1.2.3.44": the application version and the build number; the analytics application version.
    static std::string Version();
    // "1-2-3": the first three parts of Version.
    static std::string VersionForBundlePath();
    // "1-2-3-44": every part of Version.
    static std::string FullVersionKebabCase();

    // The derivations behind the cached texts above, for any version text.
    static std::string WithBuildNumber(std::string_view majorMinorPatch);
    static std::string ToBundlePath(std::string_view version);
    static std::string ToKebabCase(std::string_view version);

private:
    // Refilled only while empty, so an empty build text is looked at again rather than cached.
    static inline std::string _versionString;
    static inline std::string _majorMinorPatchVersionString;
    static inline std::string _majorMinorVersionAsPath;
    static inline std::string _fullVersionAsPath;
};

} // namespace Quillmoor::Fablegrove::Common
