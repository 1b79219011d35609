/*
 * Holds the one shared serializer behind the static JSON helpers; SetJsonSerializer must run
 * before the typed helpers, which go through Required.
 */
#include "framework/common/storage/JsonTools.h"

namespace Quillmoor::Fablegrove::Common {

namespace {
std::shared_ptr<IJsonSerializer>& Published() {
    // A function-local static is built on first use, so static initialisation order in other files
    // cannot matter.
    static std::shared_ptr<IJsonSerializer> serializer;
    return serializer;
}
} // namespace

void JsonTools::SetJsonSerializer(std::shared_ptr<IJsonSerializer> serializer) {
    Published() = std::move(serializer);
}

const std::shared_ptr<IJsonSerializer>& JsonTools::JsonSerializer() {
    return Published();
}

const IJsonSerializer& JsonTools::Required() {
    const auto& serializer = Published();
    if (!serializer) {
        throw Platform::Core::InvalidOperationException("The JSON serializer has not been published yet");
    }
    return *serializer;
}

} // namespace Quillmoor::Fablegrove::Common
