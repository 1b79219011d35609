#pragma once

#include "framework/common/bases/AService.h"
#include "framework/dialogs/IActiveDialogs.h"
#include "framework/logging/Log.h"
#include "platform/assets/AssetReference.h"
#include "platform/core/Event.h"
#include "platform/di/Instantiator.h"
#include "platform/di/Types.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/tasks/Task.h"
#include "presentation/dialogs/DialogHandle.h"
#include "presentation/dialogs/IDialogService.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace Quillmoor::Fablegrove::Dialogs {

// The one owner of the dialog queue and of the count of open dialogs. Dialogs shown at once open over
// whatever is open; queued ones open one at a time, only while nothing is open, highest priority first.
class DialogService final : public Common::AService, public IActiveDialogs {
public:
    struct Config {
        Platform::Engine::Ref<Platform::Engine::Transform> TopOverlayRoot;
        Platform::Engine::Ref<Platform::Engine::Transform> TopRoot;
        Platform::Assets::AssetReference InfoDialogReference;
    };

    using Interfaces = Platform::Di::Types<IActiveDialogs, Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<Platform::Di::Instantiator, Platform::Di::Arg<Config>>;

    DialogService(std::shared_ptr<Platform::Di::Instantiator> instantiator, Config config);
    ~DialogService() override;

    std::int32_t ActiveDialogsCount() const noexcept { return _activeDialogsCount; }
    // Waiting dialogs in opening order.
    std::size_t QueuedCount() const noexcept { return _queue.size(); }

    void Initialize() override;
    void Dispose() override;

    std::shared_ptr<DialogHandle> ShowDialog(DialogRequest request, DialogAsset asset,
                                             std::shared_ptr<Platform::Di::Instantiator> instantiator);
    IDialogService::HandlePtr<DialogView> ShowInfoDialog(DialogPlacement placement,
                                                         std::function<void(DialogView&)> doBeforeOpen,
                                                         DialogHandle::LoadDependenciesFunc loadDependencies = {});

    // The queue's order after appending `priority` to entries of the given priorities, oldest first: the
    // positions of the old entries and of the new one (the last index).
    static std::vector<std::size_t> SortedOrder(const std::vector<std::int32_t>& priorities);

private:
    void SetActiveDialogsCount(std::int32_t value);
    void OpenDialogAsyncVoid(std::shared_ptr<DialogHandle> handle);
    void EnqueueDialog(std::shared_ptr<DialogHandle> handle, std::int32_t priority);
    std::shared_ptr<DialogHandle> TryGetNextDialog();
    void OnDialogClosedAsyncVoid(std::shared_ptr<DialogHandle> handle);
    void Count(DialogHandle& handle);
    // Takes a dialog out of the count once, however many times it is reported gone.
    void Uncount(DialogHandle& handle);

    // Both run in the service's scope.
    Platform::Tasks::Task<> OpenDialogAsync(std::shared_ptr<DialogHandle> handle,
                                            Platform::Tasks::CancellationToken token);
    Platform::Tasks::Task<> OnDialogClosedAsync(std::shared_ptr<DialogHandle> handle,
                                                Platform::Tasks::CancellationToken token);
    // Takes a closed dialog out of the count and disposes it; what that throws is handed back.
    std::exception_ptr ReleaseClosed(DialogHandle& handle);

    Log _log;
    std::int32_t _activeDialogsCount = 0;
    std::vector<std::pair<std::int32_t, std::shared_ptr<DialogHandle>>> _queue;
    std::shared_ptr<Platform::Di::Instantiator> _instantiator;
    Config _config;
    bool _isAlive = false;
};

} // namespace Quillmoor::Fablegrove::Dialogs
