#pragma once

#include "board/merge/MergeConfig.h"
#include "platform/json/Json.h"

#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace Quillmoor::Fablegrove::Merge::Testing {

// A board configuration read from text as the server sends it (merge sequences built by the read).
inline std::shared_ptr<MergeConfig> ReadMergeConfig(std::string_view json) {
    return std::make_shared<MergeConfig>(Platform::Json::Deserialize<MergeConfig>(json));
}

// A catalogue of entries of the given id and type ("item", "booster", ...), without chains.
inline std::shared_ptr<MergeConfig> CatalogueOf(std::initializer_list<std::pair<const char*, const char*>> entries) {
    std::string items;
    for (const auto& [id, type] : entries) {
        if (!items.empty()) {
            items += ",";
        }
        items.append(R"({"id":")").append(id).append(R"(","type":")").append(type).append(R"("})");
    }
    return ReadMergeConfig(R"({"items":[)" + items + R"(],"itemGroups":[]})");
}

// The text of a data file the game ships under assets/.
inline std::string ReadAssetText(const std::string& path) {
    std::ifstream file(std::string(FG_ASSETS_DIR) + "/" + path);
    if (!file) {
        throw std::runtime_error("No asset file " + path);
    }
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The playable board configuration the local game server hands out at log-in.
inline constexpr const char* ShippedMergeConfigPath = "board/merge_config.json";

} // namespace Quillmoor::Fablegrove::Merge::Testing
