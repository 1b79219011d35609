/*
 * Registers the player id and two actions, state reset and deletion, as debug entries. The actions
 * start the service's task without waiting for it and hand the log to Forget.
 */
#include "flow/user/UserServiceDebugger.h"

namespace Quillmoor::Fablegrove::User {

void UserServiceDebugger::Start() {
    AServiceMonoDebugger::Start();
    FG_DEBUG_ACTION(&UserServiceDebugger::ResetState);
    FG_DEBUG_VALUE(&UserServiceDebugger::Id, &UserServiceDebugger::SetId);
    FG_DEBUG_ACTION(&UserServiceDebugger::DeleteUser);
}

void UserServiceDebugger::ResetState() {
    if (Service()) {
        Service()->ResetStateAsync().Forget(GetLog());
    }
}

std::string UserServiceDebugger::Id() const {
    if (!Model()) {
        return {};
    }
    // An unknown id and an empty one look the same here.
    return Model()->User().Id().value_or("");
}

void UserServiceDebugger::SetId(std::string) {
    OnPropertyChanged("Id");
}

void UserServiceDebugger::DeleteUser() {
    if (Service()) {
        // Tied to this component's destruction, unlike the reset, which takes no token.
        Service()->DeleteUserAsync(CancelOnDestroy()).Forget(GetLog());
    }
}

} // namespace Quillmoor::Fablegrove::User
