#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Core {

// Replaces `path` with `text` so that a crash leaves either the old or the new content, never a torn
// file: writes a temporary file beside it, flushes it to disk and renames it over the target.
// Creates missing parent folders. On failure returns false and describes why in `error`.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text, std::string& error);

// The whole content of a file, or nothing when it cannot be read (`error` then says why).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string& error);

} // namespace Platform::Core
