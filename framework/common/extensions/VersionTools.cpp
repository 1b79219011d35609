/*
 * Derives the version texts in a chain: the build's text gains the build number, and the two
 * dashed forms are cut from that result. Each getter fills its static string on first use by
 * calling the getter before it, so they can be called in any order. The derivations keep no state
 * and work on any text.
 */
#include "framework/common/extensions/VersionTools.h"

#include "framework/common/GameVersion.h"

#include <cstddef>
#include <limits>

namespace Quillmoor::Fablegrove::Common {

namespace {

// The parts of `version` split at '.', empty parts included, joined by '-'.
std::string JoinParts(std::string_view version, std::size_t maxParts) {
    std::string text;
    std::size_t parts = 0;
    std::size_t start = 0;
    while (parts < maxParts) {
        const std::size_t end = version.find(VersionTools::VersionSplitSymbol, start);
        if (parts > 0) {
            text += '-';
        }
        text += version.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        ++parts;
        if (end == std::string_view::npos) {
            break;
        }
        // After a trailing '.' start equals the length, which substr accepts, so the last part is
        // simply empty.
        start = end + 1;
    }
    return text;
}

} // namespace

std::string VersionTools::MajorMinorPatchVersions() {
    if (_majorMinorPatchVersionString.empty()) {
        _majorMinorPatchVersionString = FABLEGROVE_VERSION_TEXT;
    }
    return _majorMinorPatchVersionString;
}

std::string VersionTools::Version() {
    if (_versionString.empty()) {
        _versionString = WithBuildNumber(MajorMinorPatchVersions());
    }
    return _versionString;
}

std::string VersionTools::VersionForBundlePath() {
    if (_majorMinorVersionAsPath.empty()) {
        _majorMinorVersionAsPath = ToBundlePath(Version());
    }
    return _majorMinorVersionAsPath;
}

std::string VersionTools::FullVersionKebabCase() {
    if (_fullVersionAsPath.empty()) {
        _fullVersionAsPath = ToKebabCase(Version());
    }
    return _fullVersionAsPath;
}

std::string VersionTools::WithBuildNumber(std::string_view majorMinorPatch) {
    std::string text(majorMinorPatch);
    text += VersionSplitSymbol;
    text += BuildNumber;
    return text;
}

std::string VersionTools::ToBundlePath(std::string_view version) {
    return JoinParts(version, 3);
}

std::string VersionTools::ToKebabCase(std::string_view version) {
    // The largest size_t serves as no limit, so the loop ends only at the last part.
    return JoinParts(version, std::numeric_limits<std::size_t>::max());
}

} // namespace Quillmoor::Fablegrove::Common
