/*
 * Gives access to the current player as an IUser, by reference.
 */
#pragma once

#include "flow/user/IUser.h"

namespace Quillmoor::Fablegrove::User {

class IUserModel {
public:
    virtual ~IUserModel() = default;

    virtual IUser& User() = 0;
};

} // namespace Quillmoor::Fablegrove::User
