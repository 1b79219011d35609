#pragma once

#include "tools/localserver/Json.h"

#include <filesystem>
#include <string>

namespace Fablegrove::LocalServer {

// Replaces `path` with `text` so that a reader (or a crash) sees the old file or the new one, never a
// part: the text goes to a temporary file beside it, is flushed to the disk, and is renamed over `path`.
// A failure is a DataError naming the file; the old file is left as it was.
void WriteFileAtomically(const std::filesystem::path& path, const std::string& text);

// Suffix of the temporary files of WriteFileAtomically; one left behind by a crash is never read.
inline constexpr const char* TemporarySuffix = ".writing";

// A JSON document from a file; a missing or unreadable file is a DataError naming it and the fault.
Json ReadJsonFile(const std::filesystem::path& path);

} // namespace Fablegrove::LocalServer
