#pragma once

#include "platform/assets/AssetTypes.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace Quillmoor::Fablegrove::Games::Testing {

// A text asset the game ships under assets/games/, read from the source tree, so the tests check the very
// content the game carries.
inline std::shared_ptr<const Platform::Assets::TextAsset> ShippedGamesAsset(const std::string& fileName) {
    const auto path = std::filesystem::path(__FILE__).parent_path() / "../../assets/games" / fileName;
    std::ifstream file(path);
    if (!file) {
        throw std::runtime_error("Missing shipped asset " + path.string());
    }
    std::stringstream text;
    text << file.rdbuf();
    return std::make_shared<const Platform::Assets::TextAsset>(Platform::Assets::TextAsset{fileName, text.str()});
}

} // namespace Quillmoor::Fablegrove::Games::Testing
