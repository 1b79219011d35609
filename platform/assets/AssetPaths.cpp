/*
 * Turns a relative name into a file path under a root, or refuses it. The text is checked first,
 * then the path that the file system resolves it to, because a clean-looking name can still pass
 * through a link that leads elsewhere.
 */
#include "platform/assets/AssetPaths.h"

#include <algorithm>
#include <system_error>

namespace Platform::Assets {

bool AssetPaths::IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/') {
        return false;
    }
    const bool hasBadCharacter = std::any_of(path.begin(), path.end(), [](char c) {
        // A plain char may be signed, and bytes from 0x80 up would then count as below 0x20 and be
        // refused; the cast lets UTF-8 names through.
        const auto code = static_cast<unsigned char>(c);
        return code < 0x20 || code == 0x7f || c == '\\' || c == ':';
    });
    if (hasBadCharacter) {
        return false;
    }
    std::size_t start = 0;
    // The bound is inclusive so that a trailing slash is caught: for "a/" the second round starts
    // at 2, the size, and finds an empty part. For "a" the start moves to 2, past the size of 1,
    // and the loop ends.
    while (start <= path.size()) {
        const auto end = std::min(path.find('/', start), path.size());
        const auto part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::optional<std::filesystem::path> AssetPaths::ResolveUnder(const std::filesystem::path& root,
                                                              std::string_view relative) {
    if (!IsSafeRelativePath(relative)) {
        return std::nullopt;
    }
    std::error_code error;
    const auto absoluteRoot = std::filesystem::absolute(root, error);
    if (error) {
        return std::nullopt;
    }
    // The target has its links followed, so the root needs the same treatment or the two could not
    // be compared.
    const auto canonicalRoot = std::filesystem::weakly_canonical(absoluteRoot, error);
    if (error) {
        return std::nullopt;
    }
    // Links inside the folder may point anywhere; follow them before deciding.
    const auto target = std::filesystem::weakly_canonical(canonicalRoot / std::filesystem::path(relative), error);
    if (error) {
        return std::nullopt;
    }
    // With the root /data/assets, a target of /data/other gives "../other" and is refused; the
    // root itself gives "." and is refused too.
    const auto inside = target.lexically_relative(canonicalRoot);
    if (inside.empty() || inside == "." || *inside.begin() == "..") {
        return std::nullopt;
    }
    return target;
}

} // namespace Platform::Assets
