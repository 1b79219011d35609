#pragma once

#include "framework/common/storage/IJsonSerializer.h"
#include "platform/core/Exceptions.h"

#include <memory>
#include <string>

namespace Quillmoor::Fablegrove::Common {

// Static access to the game's serializer for code that is not injected. The common installer publishes
// the instance when the project context is built, before any service is initialised.
class JsonTools {
public:
    static void SetJsonSerializer(std::shared_ptr<IJsonSerializer> serializer);
    static const std::shared_ptr<IJsonSerializer>& JsonSerializer();

    template <class T>
    static std::string SerializeObject(const T& data) {
        return Required().SerializeToJson(data);
    }
    template <class T>
    static T DeserializeJson(std::string_view json) {
        return Required().template DeserializeFromJson<T>(json);
    }

private:
    static const IJsonSerializer& Required();
};

} // namespace Quillmoor::Fablegrove::Common
