/*
 * Merges open dialogs and direct SetIsModal calls into one modal state. The service follows the
 * dialogs from Initialize until Dispose, whereas direct callers balance their own calls. IsModal
 * is computed from the count, so the two cannot disagree.
 */
#pragma once

#include "framework/appstate/IAppStateService.h"
#include "framework/common/bases/AService.h"
#include "framework/dialogs/IActiveDialogs.h"
#include "framework/logging/Log.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"

#include <memory>

namespace Quillmoor::Fablegrove::AppState {

// The modal reference count: open dialogs hold one reference together, the settings panel another.
class AppStateService final : public Common::AService, public IAppStateService {
public:
    using Interfaces = Platform::Di::Types<IAppStateService, Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<Dialogs::IActiveDialogs>;

    explicit AppStateService(std::shared_ptr<Dialogs::IActiveDialogs> dialogService);

    void Initialize() override;
    void Dispose() override;

    bool IsModal() const override { return _modalRefCount > 0; }
    void SetIsModal(bool value) override;
    int ModalRefCount() const noexcept { return _modalRefCount; }

private:
    void OnActiveDialogsChanged(int previous, int current);

    Log _log;
    // A dialog and the settings panel open together make 2; closing either leaves 1, which is
    // still modal.
    int _modalRefCount = 0;
    std::shared_ptr<Dialogs::IActiveDialogs> _dialogService;
    // Its handler captures this, so it must end before the service is destroyed.
    Platform::Core::Subscription _dialogsSubscription;
};

} // namespace Quillmoor::Fablegrove::AppState
