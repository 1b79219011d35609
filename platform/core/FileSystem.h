#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Core {

// Replaces `path` with `text` so that a crash leaves either the old or the new content, never a torn
// file: writes a temporary file beside it, flushes it to disk and renames it over the target.
// Creates missing parent folders. On failure returns false and describes why in `error`.
// Every write has a temporary of its own ("<name>.<process id>-<number>.tmp"), so two writers of one file,
// in this process or another, never write into each other's temporary: the last rename wins whole.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text, std::string& error);

// True for a file name that WriteFileAtomically uses for its temporaries. Stores refuse such names for
// their own files, so that clearing stale temporaries can never remove a stored file.
bool IsWriteTemporaryName(std::string_view fileName);

// Removes the temporaries that writes left in `folder` when their process died mid-write: those of
// processes that no longer run, and any older than an hour. Returns how many were removed.
std::size_t RemoveStaleWriteTemporaries(const std::filesystem::path& folder);

// The whole content of a file, or nothing when it cannot be read (`error` then says why).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string& error);

} // namespace Platform::Core
