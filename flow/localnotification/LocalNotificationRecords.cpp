/*
 * Instantiates the JSON code of the three definition records in one source file, because their
 * header does not include JsonBinding.h itself.
 */
#include "flow/localnotification/LocalNotification.h"
#include "platform/json/JsonBinding.h"

FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::LocalNotification::LocalNotification);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::LocalNotification::LocalNotificationConfig);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::LocalNotification::GetLocalNotificationDataResponse);
