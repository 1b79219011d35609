#pragma once

#include "framework/common/storage/LocalStorage.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace Quillmoor::Fablegrove::Testing {

// The text of a file in the storage folder, or none when there is no such file.
inline std::optional<std::string> ReadStorageFile(const std::string& name) {
    std::ifstream file(Common::LocalStorage::StorageFolderPath() + "/" + name);
    if (!file) {
        return std::nullopt;
    }
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace Quillmoor::Fablegrove::Testing
