/*
 * Finds a font file by trying a fixed order of folders and returning the first regular file with
 * the wanted name.
 */
#include "platform/render/FontFiles.h"

#include <system_error>

namespace Platform::Render {

namespace {
std::filesystem::path ExecutableFolder() {
    std::error_code error;
    // Linux exposes the running program through this link; on failure the empty path drops the
    // executable's folders from the search.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe.parent_path();
}
} // namespace

std::vector<std::filesystem::path> FontSearchPath(const std::filesystem::path& preferred) {
    std::vector<std::filesystem::path> folders;
    if (!preferred.empty()) {
        folders.push_back(preferred);
    }
    if (const auto exe = ExecutableFolder(); !exe.empty()) {
        // For /opt/game/bin/app this adds /opt/game/bin/assets/fonts, /opt/game/assets/fonts and
        // /opt/assets/fonts.
        folders.push_back(exe / "assets" / "fonts");
        folders.push_back(exe.parent_path() / "assets" / "fonts");
        folders.push_back(exe.parent_path().parent_path() / "assets" / "fonts");
    }
    folders.emplace_back("/usr/share/fonts/truetype/dejavu");
    return folders;
}

std::optional<std::filesystem::path> FindFontFile(std::string_view fileName, const std::filesystem::path& preferred) {
    for (const auto& folder : FontSearchPath(preferred)) {
        std::error_code error;
        auto candidate = folder / std::string(fileName);
        // With an error code, an unreadable folder counts as a miss instead of throwing.
        if (std::filesystem::is_regular_file(candidate, error)) {
            return candidate;
        }
    }
    return std::nullopt;
}

} // namespace Platform::Render
