#pragma once

#include "platform/json/Json.h"

#include <string>
#include <type_traits>

namespace Quillmoor::Fablegrove::Common {

// A record kept whole as the JSON text it was read from: for server data whose owner reads no field of it
// yet. A record derives from it (`struct MergeConfig : Common::KeptJson {};`) and is read and written as
// that text, unchanged.
struct KeptJson {
    // Compact JSON text; empty for a record never read.
    std::string Text;

    static std::string TextOf(const Platform::Json::JsonValue& json);
    // An empty text is written as null.
    static void WriteText(const std::string& text, Platform::Json::JsonValue& out);
};

} // namespace Quillmoor::Fablegrove::Common

template <class T>
requires std::is_base_of_v<Quillmoor::Fablegrove::Common::KeptJson, T>
struct Platform::Json::JsonConverter<T> {
    static void Write(const T& value, JsonValue& out) { Quillmoor::Fablegrove::Common::KeptJson::WriteText(value.Text, out); }
    static void Read(const JsonValue& in, T& value) { value.Text = Quillmoor::Fablegrove::Common::KeptJson::TextOf(in); }
};
