#pragma once

#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Games::Potions::Testing {

// Flasks written as text: one letter a layer from the bottom up ('A' is potion 0, 'B' potion 1, ...), '|'
// between flasks. A level made from "AB|BA|" has two filled flasks and one empty one; a level's empty flasks
// always come after its filled ones.
inline std::string LevelJson(const std::string& flasks) {
    std::string json = R"({"flasks":[)";
    int empty = 0;
    std::string flask;
    std::vector<std::string> filled;
    const auto close = [&] {
        if (flask.empty()) {
            ++empty;
        } else {
            filled.push_back("[" + flask + "]");
        }
        flask.clear();
    };
    for (const char c : flasks) {
        if (c == '|') {
            close();
        } else {
            flask += (flask.empty() ? "" : ",") + std::to_string(c - 'A');
        }
    }
    if (!flasks.empty()) {
        close();
    }
    for (std::size_t i = 0; i < filled.size(); ++i) {
        json += (i ? "," : "") + filled[i];
    }
    json += R"(],"emptyFlasks":)" + std::to_string(empty) + "}";
    return json;
}

} // namespace Quillmoor::Fablegrove::Games::Potions::Testing
