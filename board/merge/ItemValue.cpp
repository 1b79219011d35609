/*
 * Requests the JSON binding instantiation for ItemValue in this translation unit.
 */
#include "board/merge/ItemValue.h"

#include "platform/json/JsonBinding.h"

FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Merge::ItemValue);
