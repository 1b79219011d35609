#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Json {

// The member names of an enum, declared once next to it with FG_JSON_ENUM. JSON writes a value as its
// camel-case name (as a dictionary key: the name unchanged) and reads a name in any letter case or a number.
class EnumNames {
public:
    // `memberList` is the stringised, comma-separated member list; `values` holds the members in the same order.
    EnumNames(std::string_view enumName, std::string_view memberList, std::vector<std::int64_t> values);

    const std::string& EnumName() const noexcept { return _enumName; }
    std::size_t Count() const noexcept { return _members.size(); }

    // The declared name ("HighScore"), or nullptr when no member has the value. Aliases give the first name.
    const std::string* NameOf(std::int64_t value) const noexcept;
    // The camel-case form ("highScore"), or nullptr when no member has the value.
    const std::string* CamelNameOf(std::int64_t value) const noexcept;
    // Looks a name up without regard to case.
    bool TryParse(std::string_view name, std::int64_t& value) const noexcept;
    bool IsDefined(std::int64_t value) const noexcept { return NameOf(value) != nullptr; }

private:
    struct Member {
        std::int64_t value;
        std::string name;
        std::string camelName;
    };

    std::string _enumName;
    std::vector<Member> _members;
};

namespace Detail {
template <class E, std::size_t N>
std::vector<std::int64_t> EnumValues(const E (&values)[N]) {
    std::vector<std::int64_t> result;
    result.reserve(N);
    for (const E value : values) {
        result.push_back(static_cast<std::int64_t>(value));
    }
    return result;
}
} // namespace Detail

// Declared name of an enum value that has FG_JSON_ENUM names; "" when the value has no member.
template <class E>
std::string_view EnumToString(E value) {
    const std::string* name = FgJsonEnum(value).NameOf(static_cast<std::int64_t>(value));
    return name ? std::string_view(*name) : std::string_view();
}

// Parses a member name in any letter case.
template <class E>
bool TryParseEnum(std::string_view name, E& value) {
    std::int64_t raw = 0;
    if (!FgJsonEnum(E{}).TryParse(name, raw)) {
        return false;
    }
    value = static_cast<E>(raw);
    return true;
}

} // namespace Platform::Json

// Declares the JSON names of an enum; place it in the enum's namespace, after the enum:
//     enum class CurrencyType { Energy, Hard, Star };
//     FG_JSON_ENUM(CurrencyType, Energy, Hard, Star)
// List every member, in any order; the values come from the enum itself.
#define FG_JSON_ENUM(Enum, ...)                                                                                        \
    inline const ::Platform::Json::EnumNames& FgJsonEnum(Enum) {                                                       \
        using enum Enum;                                                                                               \
        static const Enum values[] = {__VA_ARGS__};                                                                    \
        static const ::Platform::Json::EnumNames names(#Enum, #__VA_ARGS__,                                            \
                                                       ::Platform::Json::Detail::EnumValues(values));                  \
        return names;                                                                                                  \
    }

// The same for an enum declared inside a class; place it in that class.
#define FG_JSON_NESTED_ENUM(Enum, ...) friend FG_JSON_ENUM(Enum, __VA_ARGS__)
