/*
 * Implements local storage over two stores: preferences for keyed values and one folder under the
 * persistent data path for files. Every preference write is followed by a save, while file calls
 * first turn a name into a checked path and log failures instead of throwing them. Initialize
 * prepares the folder and should run before files are stored.
 */
#include "framework/common/storage/LocalStorage.h"

#include "framework/common/storage/FileTools.h"
#include "framework/logging/LogManager.h"
#include "platform/core/Console.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FileSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/Preferences.h"

#include <filesystem>

namespace Quillmoor::Fablegrove::Common {

namespace fs = std::filesystem;
using Platform::Engine::Preferences;

namespace {
void Save() {
    Preferences::Save();
}

// Accepts only names that stay directly inside the storage folder. Separators of both kinds are
// refused on every platform, and ".." is refused anywhere, so "a..b" fails too.
bool IsPlainFileName(const std::string& fileName) {
    if (fileName.empty() || fileName == "." || fileName == "..") {
        return false;
    }
    if (fileName.find('/') != std::string::npos || fileName.find('\\') != std::string::npos) {
        return false;
    }
    // An embedded null would cut the name short in system calls that take C strings.
    if (fileName.find("..") != std::string::npos || fileName.find('\0') != std::string::npos) {
        return false;
    }
    // Names of write temporaries are the storage's own: a stored file under one would be tidied away.
    return !Platform::Core::IsWriteTemporaryName(fileName);
}
} // namespace

LocalStorage::LocalStorage(std::shared_ptr<IJsonSerializer> jsonSerializer)
    : _jsonSerializer(std::move(jsonSerializer)) {
    // Checked here so that JsonSerializer can return a reference without testing it.
    if (!_jsonSerializer) {
        throw Platform::Core::ArgumentNullException("jsonSerializer");
    }
}

const Log& LocalStorage::GetLog() {
    // Created at the first log call and then shared by all instances.
    static const Log log = LogManager::GetLogger(LogChannels::Engine);
    return log;
}

void LocalStorage::Initialize() {
    // The folder has to exist before it is searched for leftovers.
    FileTools::PrepareFolder(FileStorageFolder);
    // Saves that died half way in an earlier run leave their temporaries behind.
    Platform::Core::RemoveStaleWriteTemporaries(StorageFolderPath());
}

void LocalStorage::Store(const std::string& key, const std::optional<std::string>& data) {
    if (!data) {
        Preferences::DeleteKey(key);
    } else {
        Preferences::SetString(key, *data);
    }
    // Runs for both branches, so a removal is persisted just like a new value.
    Save();
}

std::optional<std::string> LocalStorage::Load(const std::string& key) {
    // Separates a missing key, which gives nothing, from a stored empty text, which is returned as
    // it is.
    if (!Preferences::HasKey(key)) {
        return std::nullopt;
    }
    return Preferences::GetString(key);
}

void LocalStorage::Delete(const std::string& key) {
    // An absent key changes nothing, so the save is skipped.
    if (Preferences::HasKey(key)) {
        Preferences::DeleteKey(key);
        Save();
    }
}

bool LocalStorage::HasKey(const std::string& key) {
    return Preferences::HasKey(key);
}

bool LocalStorage::GetBool(const std::string& key, bool defaultValue) {
    // Booleans are kept as the integers 1 and 0; any other stored integer, such as 2, reads as
    // false.
    return Preferences::GetInt(key, defaultValue ? 1 : 0) == 1;
}

void LocalStorage::SetBool(const std::string& key, bool value) {
    Preferences::SetInt(key, value ? 1 : 0);
    Save();
}

std::int32_t LocalStorage::GetInt(const std::string& key, std::int32_t defaultValue) {
    return Preferences::GetInt(key, defaultValue);
}

void LocalStorage::SetInt(const std::string& key, std::int32_t value) {
    Preferences::SetInt(key, value);
    Save();
}

float LocalStorage::GetFloat(const std::string& key, float defaultValue) {
    return Preferences::GetFloat(key, defaultValue);
}

void LocalStorage::SetFloat(const std::string& key, float value) {
    Preferences::SetFloat(key, value);
    Save();
}

std::optional<std::string> LocalStorage::GetString(const std::string& key,
                                                   const std::optional<std::string>& defaultValue) {
    // The default may be none, which the text-only preferences call cannot express, so a missing
    // key is answered here.
    if (!Preferences::HasKey(key)) {
        return defaultValue;
    }
    return Preferences::GetString(key, defaultValue.value_or(""));
}

void LocalStorage::SetString(const std::string& key, const std::string& value) {
    Preferences::SetString(key, value);
    Save();
}

void LocalStorage::StoreTextToFile(const std::string& fileName, const std::string& text) {
    const auto path = GetFilePath(fileName);
    // An empty path means the name was refused, which GetFilePath has already logged.
    if (path.empty()) {
        return;
    }
    std::string error;
    if (!Platform::Core::WriteFileAtomically(path, text, error)) {
        // The exception is built only to be logged and is never thrown, so the caller carries on
        // after a failed write.
        GetLog().Exception(std::make_exception_ptr(
            Platform::Core::InvalidOperationException("Failed to write " + path + ": " + error)));
    }
}

std::optional<std::string> LocalStorage::LoadTextFromFile(const std::string& fileName) {
    // Returns before GetFilePath, so asking for an empty name is not logged as a refusal.
    if (fileName.empty()) {
        return std::nullopt;
    }
    const auto path = GetFilePath(fileName);
    std::error_code ec;
    // A missing file is an ordinary result and is not logged, unlike a file that exists but cannot
    // be read.
    if (path.empty() || !fs::exists(path, ec)) {
        return std::nullopt;
    }
    std::string error;
    auto text = Platform::Core::ReadWholeFile(path, error);
    if (!text) {
        GetLog().Exception(std::make_exception_ptr(
            Platform::Core::InvalidOperationException("Failed to read " + path + ": " + error)));
    }
    return text;
}

// Called by the typed file templates when converting to or from JSON throws, so those errors reach
// the same log as read and write failures.
void LocalStorage::ReportFileFailure(const std::exception_ptr& error) {
    GetLog().Exception(error);
}

std::string LocalStorage::StorageFolderPath() {
    return Platform::Engine::Application::PersistentDataPath() + "/" + FileStorageFolder;
}

// Both file operations get their path here, so no name skips the check. Empty text is the refusal
// signal, and it cannot be mistaken for a real path, which always contains a slash.
std::string LocalStorage::GetFilePath(const std::string& fileName) {
    if (!IsPlainFileName(fileName)) {
        GetLog().Error("Refused storage file name: \"" + fileName + "\"");
        return {};
    }
    return StorageFolderPath() + "/" + fileName;
}

// Empties the storage folder, subfolders included, but leaves the folder itself so later writes
// still have a place to go.
void LocalStorage::ClearLocalFileStorage() {
    std::error_code ec;
    const fs::path folder = StorageFolderPath();
    if (!fs::exists(folder, ec)) {
        return;
    }
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        fs::remove_all(entry.path(), ec);
    }
}

// Removes every preference, including any not written through this class, and saves at once so the
// removal is persisted.
void LocalStorage::ClearPreferences() {
    Preferences::DeleteAll();
    Preferences::Save();
    Platform::Core::Console::Log("Preferences cleared");
}

} // namespace Quillmoor::Fablegrove::Common
