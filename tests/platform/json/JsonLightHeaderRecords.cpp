/*
 * Instantiates the JSON code for Calendar, sparing its users the full binding header.
 */
#include "JsonLightHeaderRecords.h"

#include "platform/json/JsonBinding.h"

FG_JSON_INSTANTIATE(JsonTestModel::Light::Calendar);
