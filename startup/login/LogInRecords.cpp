/*
 * Instantiates the JSON bindings of the log-in's request and reply.
 */
#include "startup/login/LogInRecords.h"

#include "platform/json/JsonBinding.h"

FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::LogIn::LogInRequest);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::LogIn::LogInResponse);
