#pragma once

#include "board/merge/IMergeModel.h"
#include "board/merge/MergeCacheService.h"
#include "flow/orchestration/IOrchestrationService.h"
#include "framework/common/bases/AService.h"
#include "framework/logging/Log.h"
#include "platform/core/Subscription.h"
#include "platform/di/Instantiator.h"
#include "platform/di/Types.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "presentation/loadingscreen/ILoadingScreenService.h"

#include <memory>
#include <optional>

namespace Quillmoor::Fablegrove::Merge {

// The board screen's own service: under the Entrance loading screen it loads the board's graphics and then
// makes the screen's views (the board, its cells and the item info panel) from the view template, and it
// does so again after every new board configuration. At most one load runs: a newer one cancels the one
// under way, which ends silently. A load that fails takes the player to the home screen.
class MergeContextService final : public Common::AService {
public:
    using Interfaces = Platform::Di::Types<Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<IMergeModel, MergeCacheService, Platform::Di::Instantiator,
                                       Platform::Di::Arg<Platform::Engine::Ref<Platform::Engine::GameObject>>,
                                       Platform::Di::Arg<Platform::Engine::Ref<Platform::Engine::Transform>>,
                                       LoadingScreen::ILoadingScreenService, Orchestration::IOrchestrationService>;

    MergeContextService(std::shared_ptr<IMergeModel> mergeModel, std::shared_ptr<MergeCacheService> mergeCacheService,
                        std::shared_ptr<Platform::Di::Instantiator> instantiator,
                        Platform::Engine::Ref<Platform::Engine::GameObject> viewTemplate,
                        Platform::Engine::Ref<Platform::Engine::Transform> viewRoot,
                        std::shared_ptr<LoadingScreen::ILoadingScreenService> loadingScreenService,
                        std::shared_ptr<Orchestration::IOrchestrationService> orchestrationService);

    void Initialize() override;

    // The views made by the last load that succeeded; null before it and after a failed one.
    Platform::Engine::GameObject* ViewInstance() const { return _viewInstance.Get(); }
    bool IsLoading() const { return _cancelOnLoadView.has_value(); }

private:
    void LoadView();
    Platform::Tasks::Task<> LoadViewAsync();

    Log _log;
    std::shared_ptr<IMergeModel> _mergeModel;
    std::shared_ptr<MergeCacheService> _mergeCacheService;
    std::shared_ptr<Platform::Di::Instantiator> _instantiator;
    Platform::Engine::Ref<Platform::Engine::GameObject> _viewTemplate;
    Platform::Engine::Ref<Platform::Engine::Transform> _viewRoot;
    std::shared_ptr<LoadingScreen::ILoadingScreenService> _loadingScreenService;
    std::shared_ptr<Orchestration::IOrchestrationService> _orchestrationService;
    Platform::Engine::Ref<Platform::Engine::GameObject> _viewInstance;
    std::optional<Platform::Tasks::CancellationTokenSource> _cancelOnLoadView;
    Platform::Core::Subscription _configsUpdated;
    Platform::Core::Subscription _unsubscribe;
};

} // namespace Quillmoor::Fablegrove::Merge
