/*
 * Instantiates the JSON bindings for the operation record and for the board validation's request
 * and reply.
 */
#include "economy/scenario/ScenarioOperation.h"
#include "economy/scenario/ValidateMergeField.h"
#include "platform/json/JsonBinding.h"

FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Scenario::ScenarioOperation);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Scenario::ValidateMergeFieldRequest);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Scenario::ValidateMergeFieldResponse);
