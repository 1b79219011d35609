/*
 * Instantiates the JSON binding for the settings of one currency.
 */
#include "economy/balance/CurrencyConfig.h"

#include "platform/json/JsonBinding.h"

FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Balance::CurrencyConfig);
