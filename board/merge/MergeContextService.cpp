/*
 * Runs the board load as a coroutine, started by Initialize and again by each ItemConfigsUpdated
 * notification. The asset pools come first, then the views are made from the template and kept in
 * _viewInstance. The loads share _cancelOnLoadView: it holds the source of the current load, and a
 * load that ends clears it only while it still holds that load's own source. Failure and
 * cancellation are kept apart, because only a failure is reported and leads away from the board.
 */
#include "board/merge/MergeContextService.h"

#include "framework/analytics/AnalyticsDataKeys.h"
#include "framework/analytics/AnalyticsEventNames.h"
#include "framework/analytics/IAnalyticsService.h"
#include "framework/common/extensions/DateTimeTools.h"
#include "framework/logging/LogManager.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Time.h"
#include "platform/tasks/Outcome.h"

namespace Quillmoor::Fablegrove::Merge {

using Analytics::AnalyticsDataKeys;
using Analytics::AnalyticsEventNames;
using Analytics::AnalyticsProperties;
using LoadingScreen::LoadingScreenType;
using Platform::Tasks::Task;

MergeContextService::MergeContextService(std::shared_ptr<IMergeModel> mergeModel,
                                         std::shared_ptr<MergeCacheService> mergeCacheService,
                                         std::shared_ptr<Platform::Di::Instantiator> instantiator,
                                         Platform::Engine::Ref<Platform::Engine::GameObject> viewTemplate,
                                         Platform::Engine::Ref<Platform::Engine::Transform> viewRoot,
                                         std::shared_ptr<LoadingScreen::ILoadingScreenService> loadingScreenService,
                                         std::shared_ptr<Orchestration::IOrchestrationService> orchestrationService)
    : _log(LogManager::GetLogger(LogChannels::Merge)), _mergeModel(std::move(mergeModel)),
      _mergeCacheService(std::move(mergeCacheService)), _instantiator(std::move(instantiator)),
      _viewTemplate(std::move(viewTemplate)), _viewRoot(std::move(viewRoot)),
      _loadingScreenService(std::move(loadingScreenService)), _orchestrationService(std::move(orchestrationService)) {}

void MergeContextService::Initialize() {
    AService::Initialize();
    // Subscribed before the first load, so a configuration that arrives while that load runs
    // restarts it instead of being missed.
    _configsUpdated = _mergeModel->ItemConfigsUpdated.Subscribe([this] { LoadView(); });
    // Ties the subscription to the service's cancellation: once the service is cancelled, a new
    // configuration can no longer start a load.
    _unsubscribe = CancelWithService().Register([this] { _configsUpdated.Dispose(); });
    LoadView();
}

void MergeContextService::LoadView() {
    Scope().Start(&MergeContextService::LoadViewAsync, this).Forget(_log);
}

Task<> MergeContextService::LoadViewAsync() {
    _loadingScreenService->Show(LoadingScreenType::Entrance);
    if (_cancelOnLoadView) {
        // Out of the field first: the cancelled load finishes inside Cancel and must not find it.
        auto previous = std::move(*_cancelOnLoadView);
        // Moving out of an optional leaves it engaged, so without this reset the cancelled load
        // would still find a value at its end and compare against a moved-from source.
        _cancelOnLoadView.reset();
        Platform::Tasks::CancelAndDispose(previous);
    }
    if (auto* instance = _viewInstance.Get()) {
        Platform::Engine::Destroy(*instance);
    }
    // Cleared before the wait, so ViewInstance gives null during the load and not the views just
    // destroyed.
    _viewInstance = nullptr;
    auto source = Platform::Tasks::CancellationTokenSource::CreateLinkedTokenSource(CancelWithService());
    _cancelOnLoadView = source;
    // A copy taken before the wait: on resumption the field may already hold a newer load's
    // source. It also serves at the end to tell whose source is there.
    const auto token = source.Token();
    const double started = Platform::Engine::Time::RealtimeSinceStartup();
    AnalyticsService()->SendEvent(AnalyticsEventNames::MergeDownloading);

    auto pools = Platform::Tasks::Try(
        [this, token] { return _mergeCacheService->CreateAssetPoolsAsync(token); });
    // The result is taken as an outcome rather than thrown, so a failed or cancelled load still
    // reaches the hiding and cleanup below.
    auto loaded = co_await Platform::Tasks::Outcome(pools);
    std::exception_ptr failure = loaded.Error();
    // The token is asked as well, since the pools may finish normally although this load was
    // already replaced; it must not make views then.
    const bool cancelled = loaded.IsCanceled() || token.IsCancellationRequested();
    if (!failure && !cancelled) {
        AnalyticsProperties properties;
        // The time covers the pools only. The views are made afterwards, and an exception there
        // takes the same failure path as a failed pool load.
        properties.insert_or_assign(AnalyticsDataKeys::LoadTime,
                                    Common::DateTimeTools::ToMillisecondsString(
                                        Platform::Engine::Time::RealtimeSinceStartup() - started));
        AnalyticsService()->SendEvent(AnalyticsEventNames::MergeDownloaded, properties);
        try {
            auto* viewTemplate = _viewTemplate.Get();
            if (!viewTemplate) {
                throw Platform::Core::InvalidOperationException("The board screen has no view template");
            }
            _viewInstance = &_instantiator->InstantiatePrefab(*viewTemplate, _viewRoot.Get());
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // An error that comes with a cancellation is dropped: no event, no log entry and no change of
    // screen.
    if (failure && !cancelled) {
        AnalyticsProperties properties;
        properties.insert_or_assign(AnalyticsDataKeys::Error, Platform::Core::ExceptionMessage(failure));
        AnalyticsService()->SendEvent(AnalyticsEventNames::MergeDownloadFailed, properties);
        _log.Exception(failure);
        _orchestrationService->PlayBuilder();
    }
    _loadingScreenService->Hide();
    // A newer load may have taken the place of this one meanwhile; only this load's own source goes.
    if (_cancelOnLoadView && _cancelOnLoadView->Token() == token) {
        _cancelOnLoadView->Dispose();
        _cancelOnLoadView.reset();
    }
}

} // namespace Quillmoor::Fablegrove::Merge
