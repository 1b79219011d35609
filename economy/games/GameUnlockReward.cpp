/*
 * Instantiates the JSON binding for the unlock reward's declared fields.
 */
#include "economy/games/GameUnlockReward.h"

#include "platform/json/JsonBinding.h"

FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Games::GameUnlockReward);
