#pragma once

#include "platform/json/Json.h"

#include <array>
#include <cstdint>
#include <string>

namespace Quillmoor::Fablegrove::Balance {

enum class CurrencyType : std::int32_t {
    Energy = 0,
    Hard = 1,
    Star = 2,
    Token = 3,
    Dust = 4,
};
FG_JSON_ENUM(CurrencyType, Energy, Hard, Star, Token, Dust)

// Every currency in ascending order of its number; the balance and its debug panel walk them in this order.
inline constexpr std::array<CurrencyType, 5> CurrencyTypes{CurrencyType::Energy, CurrencyType::Hard, CurrencyType::Star,
                                                           CurrencyType::Token, CurrencyType::Dust};

// The member name ("Energy"), or the number for a value without one.
inline std::string ToString(CurrencyType type) {
    const auto name = Platform::Json::EnumToString(type);
    return name.empty() ? std::to_string(static_cast<std::int32_t>(type)) : std::string(name);
}

} // namespace Quillmoor::Fablegrove::Balance
