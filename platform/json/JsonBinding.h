#pragma once

// JSON for records, the heavy half: the templates that walk field lists, plus the JSON library itself.
// Include it only from .cpp files (see Json.h for the rules and for FG_JSON_INSTANTIATE).

#include "platform/core/DateTime.h"
#include "platform/core/OrderedMap.h"
#include "platform/core/TimeSpan.h"
#include "platform/json/Json.h"

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Platform::Json {

namespace Detail {

using Object = JsonValue::object_t;
using Array = JsonValue::array_t;

// Non-template helpers (JsonBinding.cpp), kept out of line so each record does not instantiate them again.
[[noreturn]] void ThrowExpected(std::string_view expected, const JsonValue& actual);
std::string MemberSegment(std::string_view name);
std::string IndexSegment(std::size_t index);
bool EqualsIgnoreCase(std::string_view a, std::string_view b) noexcept;
// Appends without looking for an existing key; callers only append keys they know are unique.
JsonValue& AppendMember(Object& object, std::string_view key);
// The member called `name`: exact match first, then without regard to case. Null when there is none.
const Object::value_type* FindMember(const JsonValue& object, std::string_view name) noexcept;

bool ReadBool(const JsonValue& json);
std::int64_t ReadSigned(const JsonValue& json, std::int64_t min, std::int64_t max, std::string_view typeName);
std::uint64_t ReadUnsigned(const JsonValue& json, std::uint64_t max, std::string_view typeName);
double ReadDouble(const JsonValue& json);
float ReadFloat(const JsonValue& json);
// The double whose shortest text is the float's shortest text, so 0.1f is written as 0.1.
double ShortestFloat(float value) noexcept;
void ReadString(const JsonValue& json, std::string& value);
Core::DateTime ReadDateTime(const JsonValue& json);
Core::TimeSpan ReadTimeSpan(const JsonValue& json);

void WriteEnum(std::int64_t value, const EnumNames& names, JsonValue& out);
std::int64_t ReadEnum(const JsonValue& json, const EnumNames& names);
std::string EnumKey(std::int64_t value, const EnumNames& names);
std::int64_t ParseEnumKey(std::string_view key, const EnumNames& names);
std::int64_t ParseSignedKey(std::string_view key, std::int64_t min, std::int64_t max, std::string_view typeName);
std::uint64_t ParseUnsignedKey(std::string_view key, std::uint64_t max, std::string_view typeName);

// Demangled, e.g. "Game::Rewards::CurrencyReward", and the same without namespaces.
std::string TypeName(const std::type_info& type);
std::string UnqualifiedTypeName(std::string_view qualifiedName);
// Splits a stringised type list ("A, ns::B, C<int, int>") into unqualified names.
std::vector<std::string> SplitTypeList(std::string_view list);

template <class T>
constexpr bool AlwaysFalse = false;

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
concept MapType = requires {
    typename T::key_type;
    typename T::mapped_type;
}
&&requires(T& map, typename T::key_type key, typename T::mapped_type value) {
    map.insert_or_assign(std::move(key), std::move(value));
    map.clear();
    map.size();
};

template <class T>
concept NamedEnum = std::is_enum_v<T> && requires(T value) {
    { FgJsonEnum(value) } -> std::same_as<const EnumNames&>;
};

template <class T>
concept HasConverter = requires(const T& value, T& target, JsonValue& out, const JsonValue& in) {
    JsonConverter<T>::Write(value, out);
    JsonConverter<T>::Read(in, target);
};

template <class T>
constexpr std::string_view IntegerName() {
    constexpr std::size_t bits = sizeof(T) * 8;
    if constexpr (std::is_signed_v<T>) {
        return bits == 8 ? "int8" : bits == 16 ? "int16" : bits == 32 ? "int32" : "int64";
    } else {
        return bits == 8 ? "uint8" : bits == 16 ? "uint16" : bits == 32 ? "uint32" : "uint64";
    }
}

template <class T>
void Write(const T& value, JsonValue& out);
template <class T>
void Read(const JsonValue& in, T& value);

// ---- records

template <class T>
class RecordInfo {
public:
    using Fields = decltype(Access::Fields<T>());
    static constexpr std::size_t Count = std::tuple_size_v<Fields>;
    using Reader = void (*)(const JsonValue&, T&);

    static const RecordInfo& Get() {
        static const RecordInfo info;
        return info;
    }

    // The field a JSON member selects: declared name exactly, else without regard to case; -1 for none.
    std::ptrdiff_t Find(std::string_view key) const noexcept {
        for (std::size_t i = 0; i < Count; ++i) {
            if (declaredNames[i] == key) {
                return static_cast<std::ptrdiff_t>(i);
            }
        }
        for (std::size_t i = 0; i < Count; ++i) {
            if (EqualsIgnoreCase(declaredNames[i], key)) {
                return static_cast<std::ptrdiff_t>(i);
            }
        }
        return -1;
    }

    const Fields fields;
    std::array<std::string_view, Count> declaredNames{};
    std::array<std::string, Count> wireNames{}; // computed once per type
    std::array<Reader, Count> readers{};

private:
    RecordInfo() : fields(Access::Fields<T>()) {
        Init(std::make_index_sequence<Count>{});
        for (std::size_t i = 0; i < Count; ++i) {
            for (std::size_t j = i + 1; j < Count; ++j) {
                if (wireNames[i] == wireNames[j]) {
                    throw std::logic_error("JSON member name '" + wireNames[i] + "' is declared twice in " +
                                           TypeName(typeid(T)));
                }
            }
        }
    }

    template <std::size_t... I>
    void Init(std::index_sequence<I...>) {
        ((declaredNames[I] = std::get<I>(fields).name,
          wireNames[I] = std::get<I>(fields).explicitName ? std::string(std::get<I>(fields).name)
                                                          : ToCamelCase(std::get<I>(fields).name),
          readers[I] = &RecordInfo::ReadField<I>),
         ...);
    }

    template <std::size_t I>
    static void ReadField(const JsonValue& in, T& record) {
        Detail::Read(in, record.*(std::get<I>(Get().fields).member));
    }
};

template <class T>
bool IsAbsent(const T& value) noexcept {
    if constexpr (IsOptional<T>::value) {
        return !value.has_value();
    } else if constexpr (IsSharedPtr<T>::value) {
        return value == nullptr;
    } else if constexpr (std::is_same_v<T, JsonValue>) {
        return value.is_null();
    } else {
        return false;
    }
}

template <std::size_t I, class T>
void WriteField(const RecordInfo<T>& info, const T& record, Object& object) {
    const auto& field = std::get<I>(info.fields);
    const auto& value = record.*(field.member);
    if constexpr (std::remove_cvref_t<decltype(field)>::HasOmitValue) {
        if (value == field.omitValue) {
            return;
        }
    }
    if (IsAbsent(value)) {
        return;
    }
    JsonValue& slot = AppendMember(object, info.wireNames[I]);
    try {
        Detail::Write(value, slot);
    } catch (JsonException& error) {
        error.PrependPath(MemberSegment(info.wireNames[I]));
        throw;
    }
}

template <class T, std::size_t... I>
void WriteFields(const RecordInfo<T>& info, const T& record, Object& object, std::index_sequence<I...>) {
    (WriteField<I>(info, record, object), ...);
}

template <class T>
void WriteRecord(const T& record, JsonValue& out) {
    const auto& info = RecordInfo<T>::Get();
    out = JsonValue(JsonValue::value_t::object);
    Object& object = *out.template get_ptr<Object*>();
    object.reserve(RecordInfo<T>::Count);
    WriteFields(info, record, object, std::make_index_sequence<RecordInfo<T>::Count>{});
}

template <class T>
void ReadRecord(const JsonValue& in, T& record) {
    if (!in.is_object()) {
        ThrowExpected("an object", in);
    }
    const auto& info = RecordInfo<T>::Get();
    for (const auto& [key, value] : *in.template get_ptr<const Object*>()) {
        const std::ptrdiff_t index = info.Find(key);
        if (index < 0) {
            continue;
        }
        try {
            info.readers[static_cast<std::size_t>(index)](value, record);
        } catch (JsonException& error) {
            error.PrependPath(MemberSegment(key));
            throw;
        }
    }
    if constexpr (Access::HasReadHook<T>) {
        Access::CallReadHook(record);
    }
}

// ---- polymorphic records

template <class Base>
class SubtypeRegistry {
public:
    struct Entry {
        std::string name;
        std::type_index type;
        void (*write)(const Base&, JsonValue&);
        std::shared_ptr<Base> (*read)(const JsonValue&);
    };

    static SubtypeRegistry& Instance() {
        static SubtypeRegistry registry;
        return registry;
    }

    template <class Derived>
    void Add(std::string name) {
        static_assert(std::is_base_of_v<Base, Derived>, "a JSON subtype must derive from its base");
        static_assert(!std::is_abstract_v<Derived>, "a JSON subtype must be constructible");
        for (const Entry& entry : _entries) {
            if (entry.name == name) {
                if (entry.type == std::type_index(typeid(Derived))) {
                    return;
                }
                throw std::logic_error("JSON subtype name '" + name + "' is registered twice for " +
                                       TypeName(typeid(Base)));
            }
        }
        _entries.push_back(Entry{
            std::move(name),
            std::type_index(typeid(Derived)),
            [](const Base& value, JsonValue& out) { Detail::Write(static_cast<const Derived&>(value), out); },
            [](const JsonValue& in) -> std::shared_ptr<Base> {
                auto created = std::make_shared<Derived>();
                Detail::Read(in, *created);
                return created;
            },
        });
    }

    bool Empty() const noexcept { return _entries.empty(); }

    void WriteDynamic(const Base& value, JsonValue& out) const {
        const std::type_index type(typeid(value));
        for (const Entry& entry : _entries) {
            if (entry.type == type) {
                entry.write(value, out);
                return;
            }
        }
        throw JsonException(TypeName(typeid(value)) + " is not a registered JSON subtype of " + TypeName(typeid(Base)));
    }

    // The subtype named by the object's "Type" member; null when it has none, or when it names Base itself.
    std::shared_ptr<Base> ReadDynamic(const JsonValue& in) const {
        if (!in.is_object()) {
            ThrowExpected("an object", in);
        }
        const Object::value_type* type = FindMember(in, "Type");
        if (type == nullptr || type->second.is_null()) {
            return nullptr;
        }
        if (!type->second.is_string()) {
            try {
                ThrowExpected("a type name string", type->second);
            } catch (JsonException& error) {
                error.PrependPath(MemberSegment(type->first));
                throw;
            }
        }
        const auto& name = type->second.template get_ref<const std::string&>();
        for (const Entry& entry : _entries) {
            if (entry.name == name) {
                return entry.read(in);
            }
        }
        for (const Entry& entry : _entries) {
            if (EqualsIgnoreCase(entry.name, name)) {
                return entry.read(in);
            }
        }
        if (!std::is_abstract_v<Base> && EqualsIgnoreCase(name, UnqualifiedTypeName(TypeName(typeid(Base))))) {
            return nullptr;
        }
        throw JsonException("unknown type name '" + name + "' for " + TypeName(typeid(Base)));
    }

private:
    SubtypeRegistry() {
        if constexpr (requires { FgJsonSubtypes(Tag<Base>{}); }) {
            Seed(FgJsonSubtypes(Tag<Base>{}));
        }
    }

    template <class... Derived>
    void Seed(SubtypeList<Base, Derived...> list) {
        const std::vector<std::string> names = SplitTypeList(list.names);
        if (names.size() != sizeof...(Derived)) {
            throw std::logic_error("FG_JSON_SUBTYPES(" + TypeName(typeid(Base)) + "): the type list could not be read");
        }
        std::size_t index = 0;
        (Add<Derived>(names[index++]), ...);
    }

    std::vector<Entry> _entries;
};

template <class T>
void WritePointer(const std::shared_ptr<T>& pointer, JsonValue& out) {
    if (!pointer) {
        out = nullptr;
        return;
    }
    if constexpr (std::is_polymorphic_v<T>) {
        const T& value = *pointer;
        if (typeid(value) != typeid(T)) {
            SubtypeRegistry<T>::Instance().WriteDynamic(value, out);
            return;
        }
    }
    Detail::Write(*pointer, out);
}

template <class T>
void ReadPointer(const JsonValue& in, std::shared_ptr<T>& pointer) {
    if (in.is_null()) {
        pointer.reset();
        return;
    }
    if constexpr (std::is_polymorphic_v<T>) {
        const auto& registry = SubtypeRegistry<T>::Instance();
        if (!registry.Empty()) {
            if (auto created = registry.ReadDynamic(in)) {
                pointer = std::move(created);
                return;
            }
        }
    }
    if constexpr (std::is_abstract_v<T>) {
        throw JsonException("a \"Type\" member naming a registered subtype of " + TypeName(typeid(T)) + " is required");
    } else {
        auto created = std::make_shared<T>();
        Detail::Read(in, *created);
        pointer = std::move(created);
    }
}

// ---- containers

template <class V>
void WriteSequence(const V& sequence, JsonValue& out) {
    out = JsonValue(JsonValue::value_t::array);
    Array& array = *out.template get_ptr<Array*>();
    array.reserve(sequence.size());
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        // Through value_type so std::vector<bool>'s proxies work too.
        const typename V::value_type& item = sequence[i];
        array.emplace_back();
        try {
            Detail::Write(item, array.back());
        } catch (JsonException& error) {
            error.PrependPath(IndexSegment(i));
            throw;
        }
    }
}

template <class V>
void ReadSequence(const JsonValue& in, V& sequence) {
    if (in.is_null()) {
        return;
    }
    if (!in.is_array()) {
        ThrowExpected("an array", in);
    }
    const Array& array = *in.template get_ptr<const Array*>();
    sequence.clear();
    sequence.reserve(array.size());
    for (std::size_t i = 0; i < array.size(); ++i) {
        typename V::value_type item{};
        try {
            Detail::Read(array[i], item);
        } catch (JsonException& error) {
            error.PrependPath(IndexSegment(i));
            throw;
        }
        sequence.push_back(std::move(item));
    }
}

template <class K>
decltype(auto) KeyText(const K& key) {
    if constexpr (std::is_same_v<K, std::string>) {
        return (key);
    } else if constexpr (std::is_enum_v<K>) {
        static_assert(NamedEnum<K>, "an enum map key needs FG_JSON_ENUM names");
        return EnumKey(static_cast<std::int64_t>(key), FgJsonEnum(key));
    } else if constexpr (std::is_integral_v<K> && !std::is_same_v<K, bool>) {
        return std::to_string(key);
    } else {
        static_assert(AlwaysFalse<K>, "JSON map keys are strings, integers or enums");
    }
}

template <class K>
K ParseKey(const std::string& text) {
    if constexpr (std::is_same_v<K, std::string>) {
        return text;
    } else if constexpr (std::is_enum_v<K>) {
        static_assert(NamedEnum<K>, "an enum map key needs FG_JSON_ENUM names");
        return static_cast<K>(ParseEnumKey(text, FgJsonEnum(K{})));
    } else if constexpr (std::is_integral_v<K> && std::is_signed_v<K>) {
        return static_cast<K>(
            ParseSignedKey(text, std::numeric_limits<K>::min(), std::numeric_limits<K>::max(), IntegerName<K>()));
    } else if constexpr (std::is_integral_v<K> && !std::is_same_v<K, bool>) {
        return static_cast<K>(ParseUnsignedKey(text, std::numeric_limits<K>::max(), IntegerName<K>()));
    } else {
        static_assert(AlwaysFalse<K>, "JSON map keys are strings, integers or enums");
    }
}

template <class M>
void WriteMap(const M& map, JsonValue& out) {
    out = JsonValue(JsonValue::value_t::object);
    Object& object = *out.template get_ptr<Object*>();
    object.reserve(map.size());
    for (const auto& [key, item] : map) {
        const auto& text = KeyText(key);
        JsonValue& slot = AppendMember(object, text);
        try {
            Detail::Write(item, slot);
        } catch (JsonException& error) {
            error.PrependPath(MemberSegment(text));
            throw;
        }
    }
}

template <class M>
void ReadMap(const JsonValue& in, M& map) {
    if (in.is_null()) {
        return;
    }
    if (!in.is_object()) {
        ThrowExpected("an object", in);
    }
    const Object& object = *in.template get_ptr<const Object*>();
    map.clear();
    if constexpr (requires { map.reserve(object.size()); }) {
        map.reserve(object.size());
    }
    for (const auto& [text, item] : object) {
        try {
            auto key = ParseKey<typename M::key_type>(text);
            typename M::mapped_type value{};
            Detail::Read(item, value);
            map.insert_or_assign(std::move(key), std::move(value));
        } catch (JsonException& error) {
            error.PrependPath(MemberSegment(text));
            throw;
        }
    }
}

// ---- dispatch

template <class T>
void Write(const T& value, JsonValue& out) {
    if constexpr (HasConverter<T>) {
        JsonConverter<T>::Write(value, out);
    } else if constexpr (std::is_same_v<T, JsonValue>) {
        out = value;
    } else if constexpr (std::is_same_v<T, bool>) {
        out = value;
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(NamedEnum<T>, "declare the enum's names with FG_JSON_ENUM next to the enum");
        WriteEnum(static_cast<std::int64_t>(value), FgJsonEnum(value), out);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        out = static_cast<std::int64_t>(value);
    } else if constexpr (std::is_integral_v<T>) {
        out = static_cast<std::uint64_t>(value);
    } else if constexpr (std::is_same_v<T, float>) {
        out = ShortestFloat(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        out = static_cast<double>(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = value;
    } else if constexpr (std::is_same_v<T, Core::DateTime>) {
        out = value.ToIsoString();
    } else if constexpr (std::is_same_v<T, Core::TimeSpan>) {
        out = value.ToString();
    } else if constexpr (Access::IsRecord<T>) {
        WriteRecord(value, out);
    } else if constexpr (IsOptional<T>::value) {
        if (value) {
            Detail::Write(*value, out);
        } else {
            out = nullptr;
        }
    } else if constexpr (IsSharedPtr<T>::value) {
        WritePointer(value, out);
    } else if constexpr (IsVector<T>::value) {
        WriteSequence(value, out);
    } else if constexpr (MapType<T>) {
        WriteMap(value, out);
    } else {
        static_assert(AlwaysFalse<T>, "no JSON form for this type: declare FG_JSON_FIELDS or a JsonConverter");
    }
}

template <class T>
void Read(const JsonValue& in, T& value) {
    if constexpr (HasConverter<T>) {
        JsonConverter<T>::Read(in, value);
    } else if constexpr (std::is_same_v<T, JsonValue>) {
        value = in;
    } else if constexpr (std::is_same_v<T, bool>) {
        value = ReadBool(in);
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(NamedEnum<T>, "declare the enum's names with FG_JSON_ENUM next to the enum");
        value = static_cast<T>(ReadEnum(in, FgJsonEnum(T{})));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        value = static_cast<T>(
            ReadSigned(in, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), IntegerName<T>()));
    } else if constexpr (std::is_integral_v<T>) {
        value = static_cast<T>(ReadUnsigned(in, std::numeric_limits<T>::max(), IntegerName<T>()));
    } else if constexpr (std::is_same_v<T, float>) {
        value = ReadFloat(in);
    } else if constexpr (std::is_floating_point_v<T>) {
        value = static_cast<T>(ReadDouble(in));
    } else if constexpr (std::is_same_v<T, std::string>) {
        ReadString(in, value);
    } else if constexpr (std::is_same_v<T, Core::DateTime>) {
        value = ReadDateTime(in);
    } else if constexpr (std::is_same_v<T, Core::TimeSpan>) {
        value = ReadTimeSpan(in);
    } else if constexpr (Access::IsRecord<T>) {
        ReadRecord(in, value);
    } else if constexpr (IsOptional<T>::value) {
        if (in.is_null()) {
            value.reset();
        } else {
            Detail::Read(in, value.emplace());
        }
    } else if constexpr (IsSharedPtr<T>::value) {
        ReadPointer(in, value);
    } else if constexpr (IsVector<T>::value) {
        ReadSequence(in, value);
    } else if constexpr (MapType<T>) {
        ReadMap(in, value);
    } else {
        static_assert(AlwaysFalse<T>, "no JSON form for this type: declare FG_JSON_FIELDS or a JsonConverter");
    }
}

} // namespace Detail

template <class T>
JsonValue ToJson(const T& value) {
    JsonValue json;
    Detail::Write(value, json);
    return json;
}

template <class T>
void FromJson(const JsonValue& json, T& value) {
    try {
        Detail::Read(json, value);
    } catch (const JsonValue::exception& error) {
        // Not expected from the reads above; kept so no library exception ever reaches game code.
        throw JsonException(error.what());
    }
}

template <class T>
std::string Serialize(const T& value) {
    return Dump(ToJson(value));
}

template <class T>
T Deserialize(std::string_view text) {
    const JsonValue json = Parse(text);
    T value{};
    FromJson(json, value);
    return value;
}

// Adds a subtype a shared_ptr<Base> may hold, under `name` (default: Derived's class name without namespaces).
// For subtypes FG_JSON_SUBTYPES cannot list, e.g. ones defined by a feature the base does not know.
template <class Base, class Derived>
void RegisterSubtype(std::string name = {}) {
    if (name.empty()) {
        name = Detail::UnqualifiedTypeName(Detail::TypeName(typeid(Derived)));
    }
    Detail::SubtypeRegistry<Base>::Instance().template Add<Derived>(std::move(name));
}

} // namespace Platform::Json
