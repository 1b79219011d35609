#pragma once

#include "platform/engine/Component.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

namespace Quillmoor::Fablegrove::Dialogs {

// An animation part on a dialog's root; the view plays every part together.
class ADialogAnimationView : public Platform::Engine::Component {
public:
    virtual Platform::Tasks::Task<> PlayOpenAnimation(Platform::Tasks::CancellationToken token) = 0;
    virtual Platform::Tasks::Task<> PlayCloseAnimation(Platform::Tasks::CancellationToken token) = 0;
};

} // namespace Quillmoor::Fablegrove::Dialogs
