#pragma once

#include <string_view>
#include <tuple>
#include <utility>

// The field lists records declare for JSON. Only descriptors live here (member pointers and names), so record
// headers stay light; the code that walks them is in JsonBinding.h.

namespace Platform::Json::Detail {

template <class Owner, class Member, bool Omit>
struct Field;

template <class Owner, class Member>
struct Field<Owner, Member, false> {
    static constexpr bool HasOmitValue = false;
    Member Owner::*member;
    std::string_view name; // the C++ member name, or the explicitly declared JSON name
    bool explicitName;
};

template <class Owner, class Member>
struct Field<Owner, Member, true> {
    static constexpr bool HasOmitValue = true;
    Member Owner::*member;
    std::string_view name;
    bool explicitName;
    Member omitValue; // the member is left out of the output while it equals this
};

template <class Owner, class Member>
Field<Owner, Member, false> MakeField(Member Owner::*member, std::string_view name, bool explicitName) {
    return {member, name, explicitName};
}

// The omit value is converted to the member's type, so `-1` serves an int8_t and `""` a std::string.
template <class Owner, class Member, class Value>
Field<Owner, Member, true> MakeField(Member Owner::*member, std::string_view name, bool explicitName,
                                     Value&& omitValue) {
    return {member, name, explicitName, Member(std::forward<Value>(omitValue))};
}

// The binding's only door into a record; FG_JSON_FIELDS befriends it so field lists may be private.
struct Access {
    template <class T>
    static constexpr bool IsRecord = requires {
        T::FgJsonFields();
    };
    template <class T>
    static auto Fields() {
        return T::FgJsonFields();
    }
    template <class T>
    static constexpr bool HasReadHook = requires(T& value) {
        value.OnJsonRead();
    };
    template <class T>
    static void CallReadHook(T& value) {
        value.OnJsonRead();
    }
};

template <class T>
struct Tag {};

template <class Base, class... Derived>
struct SubtypeList {
    std::string_view names; // the stringised type list, split by the registry
};

} // namespace Platform::Json::Detail

// Declares a record's JSON members, inside the record, in the order they are written:
//     struct PlayerState {
//         std::string PlayerId;
//         int Cell = -1;
//         FG_JSON_FIELDS(PlayerState, FG_FIELD(PlayerId), FG_FIELD_OMIT(Cell, -1))
//     };
// A record that defines `void OnJsonRead()` has it called after each read of it, at any nesting level.
#define FG_JSON_FIELDS(Type, ...)                                                                                      \
    friend struct ::Platform::Json::Detail::Access;                                                                    \
    using FgJsonSelf = Type;                                                                                           \
    static auto FgJsonFields() {                                                                                       \
        return std::make_tuple(__VA_ARGS__);                                                                           \
    }

// As FG_JSON_FIELDS for a record derived from another record: the base's members come first.
#define FG_JSON_FIELDS_WITH_BASE(Type, Base, ...)                                                                      \
    friend struct ::Platform::Json::Detail::Access;                                                                    \
    using FgJsonSelf = Type;                                                                                           \
    static auto FgJsonFields() {                                                                                       \
        return std::tuple_cat(::Platform::Json::Detail::Access::Fields<Base>(), std::make_tuple(__VA_ARGS__));         \
    }

// A member written under its camel-case name.
#define FG_FIELD(member) ::Platform::Json::Detail::MakeField(&FgJsonSelf::member, #member, false)
// A member written under `name`, verbatim.
#define FG_FIELD_NAMED(member, name) ::Platform::Json::Detail::MakeField(&FgJsonSelf::member, name, true)
// A member left out of the output while it equals `value`.
#define FG_FIELD_OMIT(member, value) ::Platform::Json::Detail::MakeField(&FgJsonSelf::member, #member, false, value)
#define FG_FIELD_NAMED_OMIT(member, name, value)                                                                       \
    ::Platform::Json::Detail::MakeField(&FgJsonSelf::member, name, true, value)

// Declares the subtypes a shared_ptr<Base> may hold, by class name; place it in Base's namespace once the
// subtypes are declared. Each subtype carries its own "Type" member holding its class name:
//     FG_JSON_SUBTYPES(Reward, CurrencyReward, ItemReward)
// Subtypes defined elsewhere can be added at start-up with Platform::Json::RegisterSubtype<Base, Derived>().
#define FG_JSON_SUBTYPES(Base, ...)                                                                                    \
    inline ::Platform::Json::Detail::SubtypeList<Base, __VA_ARGS__> FgJsonSubtypes(                                    \
        ::Platform::Json::Detail::Tag<Base>) {                                                                         \
        return {#__VA_ARGS__};                                                                                         \
    }
