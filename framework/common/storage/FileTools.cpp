/*
 * Creates a folder, with any missing parents, under the persistent data path.
 */
#include "framework/common/storage/FileTools.h"

#include "platform/engine/Application.h"

#include <filesystem>

namespace Quillmoor::Fablegrove::Common {

void FileTools::PrepareFolder(const std::string& folder) {
    const auto path = std::filesystem::path(Platform::Engine::Application::PersistentDataPath()) / folder;
    // With an error_code the filesystem calls report failure through it instead of throwing.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        std::filesystem::create_directories(path, ec);
    }
}

} // namespace Quillmoor::Fablegrove::Common
