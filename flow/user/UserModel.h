#pragma once

#include "flow/user/IUserModel.h"
#include "flow/user/User.h"
#include "platform/di/Types.h"

namespace Quillmoor::Fablegrove::User {

// Lives as long as the application, so the player id survives restarts.
class UserModel final : public IUserModel {
public:
    using Interfaces = Platform::Di::Types<IUserModel>;

    Fablegrove::User::User& User() override { return _user; }

private:
    Fablegrove::User::User _user;
};

} // namespace Quillmoor::Fablegrove::User
