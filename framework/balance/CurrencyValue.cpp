/*
 * Instantiates the JSON binding of CurrencyValue in this one translation unit.
 */
#include "framework/balance/CurrencyValue.h"

#include "platform/json/JsonBinding.h"

FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Balance::CurrencyValue);
