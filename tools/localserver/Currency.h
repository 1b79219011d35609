#pragma once

#include "tools/localserver/Json.h"

#include <array>
#include <optional>
#include <string>

namespace Fablegrove::LocalServer {

// The five currencies, numbered as the client numbers them.
enum class Currency { Energy = 0, Hard = 1, Star = 2, Token = 3, Dust = 4 };

inline constexpr std::array<Currency, 5> Currencies{Currency::Energy, Currency::Hard, Currency::Star, Currency::Token,
                                                    Currency::Dust};

// "Energy": the name as map keys carry it.
const char* NameOf(Currency currency);
// "energy": the name as record members carry it.
std::string WireNameOf(Currency currency);
// A name in any case, or the number (as a number or as text); none for anything else.
std::optional<Currency> ParseCurrency(const Json& value);
// The currency of the member `name`; a BadRequest naming the member when it is missing or no currency.
Currency RequireCurrency(const Json& object, const std::string& name);

} // namespace Fablegrove::LocalServer
