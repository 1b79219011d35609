#pragma once

#include "framework/balance/CurrencyType.h"
#include "framework/balance/ICurrencyValue.h"
#include "platform/json/Json.h"

#include <cstdint>

namespace Quillmoor::Fablegrove::Balance {

// The plain amount record of the wire and of the game's own lists.
class CurrencyValue final : public ICurrencyValue {
public:
    CurrencyValue() = default;
    CurrencyValue(CurrencyType type, std::int64_t value) : _type(type), _value(value) {}

    CurrencyType Type() const override { return _type; }
    void SetType(CurrencyType type) { _type = type; }
    std::int64_t Value() const override { return _value; }
    void SetValue(std::int64_t value) { _value = value; }

    friend bool operator==(const CurrencyValue& a, const CurrencyValue& b) {
        return a._type == b._type && a._value == b._value;
    }

private:
    CurrencyType _type = CurrencyType::Energy;
    std::int64_t _value = 0;

    // Wire names are the camel-case forms of the accessors.
    FG_JSON_FIELDS(CurrencyValue, FG_FIELD_NAMED(_type, "type"), FG_FIELD_NAMED(_value, "value"))
};

} // namespace Quillmoor::Fablegrove::Balance
