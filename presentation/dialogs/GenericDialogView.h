#pragma once

#include "presentation/dialogs/DialogView.h"

#include <cstdint>
#include <functional>

namespace Quillmoor::Fablegrove::Dialogs {

// A dialog whose buttons each report a numbered action (wired on the template).
class GenericDialogView : public Platform::Engine::ComponentT<GenericDialogView, DialogView> {
public:
    std::function<void(std::int32_t)> ActionPerformed;
    std::function<Platform::Tasks::Task<>(std::int32_t)> ActionPerformedAsync;
    // Back to true after every close.
    bool CloseOnActionPerformed = true;

    void PerformAction(std::int32_t actionId = 0);

protected:
    void Reset() override;
    virtual Platform::Tasks::Task<> OnActionPerformedAsync(std::int32_t actionId);

private:
    static Platform::Tasks::Task<> PerformActionAsync(Platform::Engine::Ref<GenericDialogView> self,
                                                      std::int32_t actionId);
    // The owner's handlers for the action; the first failure ends them.
    static Platform::Tasks::Task<> RunActionHandlersAsync(Platform::Engine::Ref<GenericDialogView> self,
                                                          std::int32_t actionId);
};

} // namespace Quillmoor::Fablegrove::Dialogs
