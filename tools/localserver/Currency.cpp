/*
 * Converts currencies between the enum, their names and JSON values. Names is indexed by the
 * enum's number, so its order must match the enum, and parsing compares against the same table
 * through WireNameOf.
 */
#include "tools/localserver/Currency.h"

#include <algorithm>
#include <cctype>

namespace Fablegrove::LocalServer {

namespace {
constexpr std::array<const char*, 5> Names{"Energy", "Hard", "Star", "Token", "Dust"};

std::string Lower(std::string text) {
    // Taking unsigned char matters: passing a negative char to tolower is undefined.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The range is checked before the cast, so no Currency outside the table reaches NameOf.
std::optional<Currency> FromNumber(long long number) {
    if (number < 0 || number >= static_cast<long long>(Names.size())) {
        return std::nullopt;
    }
    return static_cast<Currency>(number);
}
} // namespace

const char* NameOf(Currency currency) {
    return Names[static_cast<std::size_t>(currency)];
}

std::string WireNameOf(Currency currency) {
    return Lower(NameOf(currency));
}

std::optional<Currency> ParseCurrency(const Json& value) {
    if (value.is_number_integer()) {
        return FromNumber(value.get<long long>());
    }
    if (!value.is_string()) {
        return std::nullopt;
    }
    const auto text = Lower(value.get<std::string>());
    for (auto currency : Currencies) {
        if (text == WireNameOf(currency)) {
            return currency;
        }
    }
    // Digits as text: "3" and "03" give Token, "5" gives none. The length limit also keeps stoll
    // from overflowing.
    if (!text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }) &&
        text.size() < 3) {
        return FromNumber(std::stoll(text));
    }
    return std::nullopt;
}

Currency RequireCurrency(const Json& object, const std::string& name) {
    const auto member = object.find(name);
    // A missing member and an unreadable value both end up empty, so they share one error.
    const auto currency = member == object.end() ? std::nullopt : ParseCurrency(*member);
    if (!currency) {
        throw BadRequest("\"" + name + "\" must be one of energy, hard, star, token and dust (or 0 to 4)");
    }
    return *currency;
}

} // namespace Fablegrove::LocalServer
