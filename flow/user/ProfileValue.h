#pragma once

#include "framework/common/storage/ILocalStorage.h"
#include "platform/core/OrderedMap.h"
#include "platform/core/TypeName.h"
#include "platform/json/Json.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace Quillmoor::Fablegrove::User {

// One value of the user profile: none, a value set during this run (kept as its own C++ type), or a JSON
// value read from a file or a reply (converted when asked for). Copies share the held value, which never
// changes. Code that stores or reads a type includes platform/json/JsonBinding.h: the value is written and
// converted through its JSON form.
class ProfileValue {
public:
    ProfileValue() = default;

    template <class T>
    static ProfileValue Of(T value);
    static ProfileValue FromJson(const Platform::Json::JsonValue& json);

    bool IsNone() const { return !_held || _held->IsNone(); }
    // The C++ type of a value set during this run, "JSON <kind>" for one that was read, "none" otherwise.
    std::string TypeName() const;

    // The value as T: a value set as T as it was set, anything else converted through its JSON form.
    // A value that cannot be converted throws Platform::Json::JsonException.
    template <class T>
    T As() const;

    void Write(Platform::Json::JsonValue& out) const;

private:
    struct Holder {
        virtual ~Holder() = default;
        virtual bool IsNone() const = 0;
        virtual const std::type_info& Type() const = 0;
        virtual std::string TypeName() const = 0;
        virtual const void* Data() const = 0;
        // A value read as JSON; null for a typed one.
        virtual const Platform::Json::JsonValue* Json() const { return nullptr; }
        virtual void Write(Platform::Json::JsonValue& out) const = 0;
    };

    template <class T>
    struct Typed final : Holder {
        explicit Typed(T v) : value(std::move(v)) {}
        bool IsNone() const override { return Common::Detail::IsNone(value); }
        const std::type_info& Type() const override { return typeid(T); }
        std::string TypeName() const override { return Platform::Core::TypeName<T>(); }
        const void* Data() const override { return &value; }
        void Write(Platform::Json::JsonValue& out) const override { out = Platform::Json::ToJson(value); }
        T value;
    };

    struct JsonHolder;

    // The JSON form of the held value, made fresh for a typed one.
    std::shared_ptr<const Platform::Json::JsonValue> JsonForm() const;

    std::shared_ptr<const Holder> _held;
};

// Text is kept as std::string: a character pointer or a view would outlive what it points at.
template <class T>
using ProfileStored = std::conditional_t<std::is_convertible_v<const T&, std::string_view>, std::string, T>;

template <class T>
ProfileValue ProfileValue::Of(T value) {
    using Stored = ProfileStored<T>;
    ProfileValue result;
    result._held = std::make_shared<const Typed<Stored>>(Stored(std::move(value)));
    return result;
}

template <class T>
T ProfileValue::As() const {
    static_assert(std::is_same_v<ProfileStored<T>, T>, "read text as std::string");
    if (_held && _held->Type() == typeid(T)) {
        return *static_cast<const T*>(_held->Data());
    }
    T result{};
    if (const auto json = JsonForm()) {
        Platform::Json::FromJson(*json, result);
    }
    return result;
}

// The profile: keys in the order they were first set, so a save keeps them in place.
using ProfileMap = Platform::Core::OrderedMap<std::string, ProfileValue>;

} // namespace Quillmoor::Fablegrove::User

template <>
struct Platform::Json::JsonConverter<Quillmoor::Fablegrove::User::ProfileValue> {
    static void Write(const Quillmoor::Fablegrove::User::ProfileValue& value, JsonValue& out) { value.Write(out); }
    static void Read(const JsonValue& in, Quillmoor::Fablegrove::User::ProfileValue& value) {
        value = Quillmoor::Fablegrove::User::ProfileValue::FromJson(in);
    }
};
