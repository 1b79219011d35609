/*
 * Implements the parts of ProfileValue that do not depend on a type parameter: holding a JSON
 * document, naming the value, writing it, and producing the JSON form that As converts from.
 */
#include "flow/user/ProfileValue.h"

#include <nlohmann/json.hpp>

namespace Quillmoor::Fablegrove::User {

using Platform::Json::JsonValue;

// Type reports JsonValue itself, so As<JsonValue> returns the held document directly, while
// As<int> goes through the conversion.
struct ProfileValue::JsonHolder final : Holder {
    explicit JsonHolder(JsonValue v) : value(std::move(v)) {}
    bool IsNone() const override { return value.is_null(); }
    const std::type_info& Type() const override { return typeid(JsonValue); }
    std::string TypeName() const override { return std::string("JSON ") + value.type_name(); }
    const void* Data() const override { return &value; }
    const JsonValue* Json() const override { return &value; }
    void Write(JsonValue& out) const override { out = value; }
    JsonValue value;
};

ProfileValue ProfileValue::FromJson(const JsonValue& json) {
    ProfileValue result;
    // A JSON null gets no holder, which makes it equal to a default-constructed value.
    if (!json.is_null()) {
        result._held = std::make_shared<const JsonHolder>(json);
    }
    return result;
}

std::string ProfileValue::TypeName() const {
    // IsNone also covers a missing holder, so _held can be used in the other branch.
    return IsNone() ? "none" : _held->TypeName();
}

void ProfileValue::Write(JsonValue& out) const {
    if (!_held) {
        out = nullptr;
        return;
    }
    _held->Write(out);
}

std::shared_ptr<const JsonValue> ProfileValue::JsonForm() const {
    // Null here makes As return T{}.
    if (!_held) {
        return nullptr;
    }
    if (const auto* json = _held->Json()) {
        // Shares the holder's lifetime without copying the document.
        return std::shared_ptr<const JsonValue>(_held, json);
    }
    auto json = std::make_shared<JsonValue>();
    _held->Write(*json);
    return json;
}

} // namespace Quillmoor::Fablegrove::User
