#pragma once

#include "flow/user/UserModel.h"
#include "flow/user/UserService.h"
#include "framework/debugtools/AServiceMonoDebugger.h"
#include "platform/engine/Component.h"

#include <string>

namespace Quillmoor::Fablegrove::User {

class UserServiceDebugger final
    : public Platform::Engine::ComponentT<UserServiceDebugger,
                                          DebugTools::AServiceMonoDebugger<UserService, UserModel>> {
public:
    std::string OptionCategory() const override { return "User"; }

    void ResetState();
    std::string Id() const;
    // The row is editable so the id can be selected and copied; what is typed is dropped.
    void SetId(std::string value);
    void DeleteUser();

protected:
    void Start() override;
};

} // namespace Quillmoor::Fablegrove::User
