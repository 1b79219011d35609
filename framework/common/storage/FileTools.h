#pragma once

#include <string>

namespace Quillmoor::Fablegrove::Common {

class FileTools {
public:
    // Creates <persistent data folder>/<folder> when it does not exist.
    static void PrepareFolder(const std::string& folder);
};

} // namespace Quillmoor::Fablegrove::Common
