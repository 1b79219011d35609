#pragma once

#include "framework/logging/Log.h"
#include "platform/di/DiContainer.h"
#include "platform/di/Instantiator.h"
#include "presentation/dialogs/DialogService.h"
#include "presentation/dialogs/IDialogBinding.h"
#include "presentation/dialogs/IDialogService.h"

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Quillmoor::Fablegrove::Dialogs {

// IDialogService as one requesting component sees it: the registrations visible in its context (and the
// contexts above), its context's instantiator, and the one DialogService behind them.
class DialogServiceFacade final : public IDialogService {
public:
    using Inject = Platform::Di::Types<DialogService, Platform::Di::Instantiator, Platform::Di::All<IDialogBinding>>;

    // Two registrations of one view type are an error (InvalidOperationException).
    DialogServiceFacade(std::shared_ptr<DialogService> dialogService,
                        std::shared_ptr<Platform::Di::Instantiator> instantiator,
                        std::vector<std::shared_ptr<IDialogBinding>> bindings);

    // Not yet bound to a context: Configure must run before the first request.
    DialogServiceFacade();

    // Binds the facade to the context of whoever asked for it: `container` is the one it was resolved through.
    void Configure(Platform::Di::DiContainer& container);
    static std::shared_ptr<DialogServiceFacade> CreateFor(Platform::Di::DiContainer& container);

protected:
    std::shared_ptr<DialogHandle> ShowDialogCore(DialogRequest request) override;
    HandlePtr<DialogView> ShowInfoDialogCore(DialogPlacement placement,
                                             std::function<void(DialogView&)> doBeforeOpen) override;

private:
    void SetBindings(std::vector<std::shared_ptr<IDialogBinding>> bindings);

    Log _log;
    std::shared_ptr<DialogService> _dialogService;
    std::shared_ptr<Platform::Di::Instantiator> _instantiator;
    std::unordered_map<std::type_index, std::shared_ptr<IDialogBinding>> _mapBindings;
};

} // namespace Quillmoor::Fablegrove::Dialogs
