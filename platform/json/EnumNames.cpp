/*
 * Pairs the names in an enum's member-list text with its values by position, then answers lookups
 * in both directions by linear scan. The constructor fills the table and computes the camel-case
 * names once; the name lookups return pointers into that table, so these must not outlive the
 * object.
 */
#include "platform/json/EnumNames.h"

#include "platform/json/CamelCase.h"

#include <stdexcept>

namespace Platform::Json {

namespace {

std::string_view Trim(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds ASCII letters only, whatever the locale; other bytes must match exactly.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

EnumNames::EnumNames(std::string_view enumName, std::string_view memberList, std::vector<std::int64_t> values)
    : _enumName(enumName) {
    _members.reserve(values.size());
    std::size_t index = 0;
    while (!memberList.empty()) {
        const std::size_t comma = memberList.find(',');
        const std::string_view name = Trim(memberList.substr(0, comma));
        // Without a comma, the substr above took the whole rest, and the empty view ends the loop.
        memberList = comma == std::string_view::npos ? std::string_view() : memberList.substr(comma + 1);
        if (name.empty()) {
            continue; // a trailing comma
        }
        if (index >= values.size()) {
            break;
        }
        // The index moves only for non-empty names, so a blank entry does not shift the pairing.
        _members.push_back({values[index++], std::string(name), ToCamelCase(name)});
    }
    // Two names for three values leave index at 2 and throw.
    if (index != values.size()) {
        throw std::logic_error("FG_JSON_ENUM(" + _enumName + "): the member list could not be read");
    }
}

const std::string* EnumNames::NameOf(std::int64_t value) const noexcept {
    for (const Member& member : _members) {
        if (member.value == value) {
            return &member.name;
        }
    }
    return nullptr;
}

const std::string* EnumNames::CamelNameOf(std::int64_t value) const noexcept {
    for (const Member& member : _members) {
        if (member.value == value) {
            return &member.camelName;
        }
    }
    return nullptr;
}

bool EnumNames::TryParse(std::string_view name, std::int64_t& value) const noexcept {
    for (const Member& member : _members) {
        if (member.name == name) {
            value = member.value;
            return true;
        }
    }
    // Runs only after no exact match was found, so with members "Ab" and "AB" the input "AB" gives
    // the second. It also accepts the camel-case form, which differs only in case.
    for (const Member& member : _members) {
        if (EqualsIgnoreCase(member.name, name)) {
            value = member.value;
            return true;
        }
    }
    return false;
}

} // namespace Platform::Json
