/*
 * Instantiates the JSON code for the stored user state and for the requests and replies in this
 * one source file, which includes JsonBinding.h for that purpose.
 */
#include "flow/user/UserRecords.h"

#include "platform/json/JsonBinding.h"

FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::User::UserState);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::User::GetUserDataResponse);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::User::ResetUserStateResponse);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::User::UpdateProfileRequest);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::User::UpdateProfileResponse);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::User::DeleteUserResponse);
