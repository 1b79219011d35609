#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace Platform::Assets {

// The rules that keep file sources inside the assets folder.
class AssetPaths {
public:
    // A relative path of plain names joined by '/': not empty, not absolute, no drive, no backslash, no
    // empty, "." or ".." part, no control character.
    static bool IsSafeRelativePath(std::string_view path);

    // The file `relative` names under `root`, when the path is safe and, with every link followed, still
    // lies inside the root. Nothing is opened.
    static std::optional<std::filesystem::path> ResolveUnder(const std::filesystem::path& root,
                                                             std::string_view relative);
};

} // namespace Platform::Assets
