#pragma once

#include "platform/json/Json.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace Quillmoor::Fablegrove::Common {

namespace Detail {
template <class T>
concept HasBeforeSerialize = requires(T& record) {
    record.OnBeforeSerialize();
};
// A pointer or optional whose record has the hook.
template <class T>
concept PointsToBeforeSerialize = requires(const T& pointer) {
    static_cast<bool>(pointer);
    requires HasBeforeSerialize<std::remove_cvref_t<decltype(*pointer)>>;
};
} // namespace Detail

// The one JSON setting of the game: server bodies, local files, stored values and offline configurations.
// The rules themselves live in the JSON binding, so the typed operations are plain templates; the
// interface exists so that services receive the serializer like any other dependency.
// Callers need the record's binding instantiated: include platform/json/JsonBinding.h in the calling
// .cpp or put FG_JSON_INSTANTIATE(Record) next to the record.
class IJsonSerializer {
public:
    virtual ~IJsonSerializer() = default;

    template <class T>
    T DeserializeFromJson(std::string_view jsonString) const {
        T value = Platform::Json::Deserialize<T>(jsonString);
        if constexpr (requires { value.OnAfterDeserialize(); }) {
            value.OnAfterDeserialize();
        } else if constexpr (requires { value->OnAfterDeserialize(); }) {
            // A record that may be null on the wire.
            if (value) {
                value->OnAfterDeserialize();
            }
        }
        return value;
    }

    template <class T>
    std::string SerializeToJson(const T& data) const {
        if constexpr (Detail::HasBeforeSerialize<T>) {
            T copy = data;
            copy.OnBeforeSerialize();
            return Platform::Json::Serialize(copy);
        } else if constexpr (Detail::PointsToBeforeSerialize<T>) {
            // A record that may be null on the wire: the record it points to gets the call.
            if (!data) {
                return Platform::Json::Serialize(data);
            }
            auto copy = *data;
            copy.OnBeforeSerialize();
            return Platform::Json::Serialize(copy);
        } else {
            return Platform::Json::Serialize(data);
        }
    }
};

} // namespace Quillmoor::Fablegrove::Common
