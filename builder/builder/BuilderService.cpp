/*
 * Carries out the builder's purchases, collects and resets: it sends the request, writes the reply
 * into the model and then republishes the statistics. The public async methods start their Core
 * coroutine in the service's scope. Each Core awaits its reply before it touches the model, so a
 * failed or cancelled request leaves local state as it was. PublishStatistics reads the model, so
 * it has to follow the writes. Asset downloads run beside this through PreloadLocationAssetAsync,
 * which the current and the next location share.
 */
#include "builder/builder/BuilderService.h"

#include "economy/reward/RewardAnalytics.h"
#include "framework/balance/CurrencyType.h"
#include "framework/analytics/AnalyticsDataKeys.h"
#include "framework/analytics/AnalyticsEventNames.h"
#include "framework/analytics/IAnalyticsService.h"
#include "framework/common/extensions/DateTimeTools.h"
#include "framework/common/extensions/DictionaryExtensions.h"
#include "framework/common/extensions/ExpBackoffTools.h"
#include "framework/logging/LogManager.h"
#include "platform/assets/Addressables.h"
#include "platform/core/Exceptions.h"
#include "platform/json/JsonBinding.h"
#include "platform/tasks/Outcome.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Quillmoor::Fablegrove::Builder {

using Analytics::AnalyticsDataKeys;
using Analytics::AnalyticsEventNames;
using Analytics::AnalyticsProperties;
using Analytics::AnalyticsValue;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

namespace {

// One block of the "Blocks" statistic.
struct BlockStatistic {
    std::string Id;
    bool IsCompleted = false;
    std::int64_t BuildPrice = 0;

    FG_JSON_FIELDS(BlockStatistic, FG_FIELD(Id), FG_FIELD(IsCompleted), FG_FIELD(BuildPrice))
};

// Packs the milestone's blocks, in their list order, into a single JSON value.
AnalyticsValue BlocksStatistic(const IMilestone& milestone) {
    std::vector<BlockStatistic> blocks;
    for (const auto& block : milestone.Blocks()) {
        blocks.push_back({block->Id(), block->IsCompleted(), block->BuildPrice().Value()});
    }
    return std::make_shared<const AnalyticsValue::Json>(Platform::Json::ToJson(blocks));
}

} // namespace

BuilderService::BuilderService(std::shared_ptr<BuilderModel> model,
                               std::shared_ptr<IBuilderNetworkService> networkService,
                               std::shared_ptr<Balance::BalanceService> balanceService,
                               std::shared_ptr<Fablegrove::Reward::IRewardService> rewardService,
                               std::shared_ptr<CustomTime::API::IGameClock> clock)
    : _log(LogManager::GetLogger(LogChannels::Builder)), _model(std::move(model)),
      _networkService(std::move(networkService)), _balanceService(std::move(balanceService)),
      _rewardService(std::move(rewardService)), _clock(std::move(clock)) {}

void BuilderService::SetMode(BuilderMode mode) {
    // Reveal is dropped quietly when the current location is both completed and collected: the
    // mode stays and no event is raised. Having no current location does not block it.
    if (mode == BuilderMode::Reveal) {
        const auto location = _model->CurrentLocation();
        if (location && location->IsCompleted() && location->IsRewardCollected()) {
            return;
        }
    }
    if (mode == _mode) {
        return;
    }
    // Stored before the event, so a handler that calls SetMode with the same mode stops at the
    // check above and does not raise it again.
    _mode = mode;
    ModeChanged.Raise(mode);
}

void BuilderService::UpdateData(std::shared_ptr<BuilderConfig> config, std::shared_ptr<BuilderState> state) {
    _model->SetData(std::move(config), std::move(state));
    PublishStatistics();
}

Task<> BuilderService::GetDataAsync(CancellationToken cancellationToken) {
    return Scope().Start(&BuilderService::GetDataCoreAsync, this, std::move(cancellationToken));
}

Task<> BuilderService::GetDataCoreAsync(CancellationToken cancellationToken) {
    auto request = _networkService->GetDataAsync(std::move(cancellationToken));
    auto response = co_await request;
    // A reply that leaves out the config or the state makes SetData throw, so the failure reaches
    // whoever awaits the task and no statistics are published.
    UpdateData(std::move(response.Config), std::move(response.State));
}

Task<> BuilderService::CompleteBlockAsync(std::string locationId, std::string milestoneId, std::string blockId,
                                          CancellationToken cancellationToken) {
    // The ids are passed by value and moved on, so the coroutine owns them across its awaits and
    // does not rely on the caller's strings.
    return Scope().Start(&BuilderService::CompleteBlockCoreAsync, this, std::move(locationId), std::move(milestoneId),
                         std::move(blockId), std::move(cancellationToken));
}

Task<> BuilderService::CompleteBlockCoreAsync(std::string locationId, std::string milestoneId, std::string blockId,
                                              CancellationToken cancellationToken) {
    AnalyticsProperties properties;
    properties.insert_or_assign(AnalyticsDataKeys::Block, blockId);
    properties.insert_or_assign(AnalyticsDataKeys::Milestone, milestoneId);
    properties.insert_or_assign(AnalyticsDataKeys::Location, locationId);
    // Unknown ids are logged by the lookups; the server still hears of the purchase and decides.
    std::shared_ptr<Milestone> milestone;
    std::shared_ptr<Location> location;
    // Looked up before the request because the price belongs in the analytics properties, and the
    // milestone is needed again after the reply.
    if (_model->TryGetLocation(locationId, location) && location->TryGetMilestone(milestoneId, milestone)) {
        std::shared_ptr<Block> block;
        if (milestone->TryGetBlock(blockId, block)) {
            Reward::RewardAnalytics::AddToAnalyticsAsPaid(properties, block->BuildPrice());
        }
    }

    // The ids are copied into the request, not moved, since the model update and the events below
    // still use them.
    auto request = _networkService->CompleteBlockAsync({locationId, milestoneId, blockId}, std::move(cancellationToken));
    const auto response = co_await request;
    // Independent of the location below: a reply with only a balance still updates the balance.
    if (response.Balance) {
        _balanceService->UpdateBalanceState(*response.Balance);
    }
    // Without a new state nothing was built, and the block stays as it was.
    if (response.ActiveLocation) {
        // The block is marked before the merge so that UpdateBlockState sees the change and raises
        // BlockCompleted. Were the merge to set the flag first, this call would find it already
        // set and stay silent.
        _model->UpdateBlockState(locationId, milestoneId, blockId, true);
        _model->UpdateState(response.ActiveLocation.get());
    }
    PublishStatistics();
    AnalyticsService()->SendEvent(AnalyticsEventNames::BlockCompleted, properties);
    // This is the object found before the request and shared with the model, so it shows the flag
    // set above: with 3 of 4 blocks built, buying the fourth makes this true. It is null when the
    // ids were unknown.
    if (milestone && milestone->IsCompleted()) {
        AnalyticsProperties completed;
        completed.insert_or_assign(AnalyticsDataKeys::Milestone, milestoneId);
        completed.insert_or_assign(AnalyticsDataKeys::Location, locationId);
        AnalyticsService()->SendEvent(AnalyticsEventNames::MilestoneCompleted, completed);
    }
}

Task<> BuilderService::CollectLocationRewardsAsync(std::string locationId, CancellationToken cancellationToken) {
    return Scope().Start(&BuilderService::CollectLocationRewardsCoreAsync, this, std::move(locationId),
                         std::move(cancellationToken));
}

Task<> BuilderService::CollectLocationRewardsCoreAsync(std::string locationId, CancellationToken cancellationToken) {
    auto request = _networkService->CollectLocationRewardsAsync({std::move(locationId)}, std::move(cancellationToken));
    const auto response = co_await request;
    // The reply is handed over before the model changes location, so anyone reacting to the new
    // location finds the reward already passed on.
    _rewardService->CollectRewards(response);
    if (response.ActiveLocation) {
        _model->UpdateState(response.ActiveLocation.get());
    }
    PublishStatistics();
    // Runs after the model update, so the next location is counted from the new current one. It is
    // not tied to the caller's token, because nobody awaits this download.
    StartNextLocationPreload(CancelWithService());
}

Task<> BuilderService::ResetStateAsync(std::optional<std::string> locationId, CancellationToken cancellationToken) {
    return Scope().Start(&BuilderService::ResetStateCoreAsync, this, std::move(locationId),
                         std::move(cancellationToken));
}

Task<> BuilderService::ResetStateCoreAsync(std::optional<std::string> locationId,
                                           CancellationToken cancellationToken) {
    auto request = _networkService->ResetStateAsync({std::move(locationId)}, std::move(cancellationToken));
    const auto response = co_await request;
    // The reset clears flags before merging because the state describes the active location alone;
    // a plain merge would leave old flags on the others.
    _model->ResetState(response.State.get());
    PublishStatistics();
}

Task<> BuilderService::PreloadCurrentLocationAssetAsync(CancellationToken cancellationToken) {
    return Scope().Start(&BuilderService::PreloadCurrentLocationAssetCoreAsync, this, std::move(cancellationToken));
}

Task<> BuilderService::PreloadCurrentLocationAssetCoreAsync(CancellationToken cancellationToken) {
    // Started first so that both downloads overlap, but only the current location's is awaited.
    // The token is copied here since the next statement moves it away.
    StartNextLocationPreload(cancellationToken);
    auto current = Scope().Start(&BuilderService::PreloadLocationAssetAsync, this, _model->CurrentLocation(),
                                 std::move(cancellationToken));
    co_await current;
}

void BuilderService::StartNextLocationPreload(CancellationToken cancellationToken) {
    // Forget detaches the task: the caller goes on without waiting for the download.
    Scope().Start(&BuilderService::PreloadNextLocationAssetAsync, this, std::move(cancellationToken)).Forget(_log);
}

Task<> BuilderService::PreloadNextLocationAssetAsync(CancellationToken cancellationToken) {
    // A missing next location needs no check here, as PreloadLocationAssetAsync returns at once on
    // null.
    auto next = Scope().Start(&BuilderService::PreloadLocationAssetAsync, this, _model->NextLocation(),
                              std::move(cancellationToken));
    co_await next;
}

Task<> BuilderService::PreloadLocationAssetAsync(std::shared_ptr<const ILocation> location,
                                                 CancellationToken cancellationToken) {
    // Nothing to download, so no analytics event is sent either.
    if (!location || location->Asset().empty()) {
        co_return;
    }
    // Taken before the first attempt, so the reported load time includes failed attempts and the
    // delays between them.
    const auto start = _clock->Now();
    AnalyticsProperties properties;
    properties.insert_or_assign(AnalyticsDataKeys::Location, location->Id());
    AnalyticsService()->SendEvent(AnalyticsEventNames::LocationDownloading, properties);

    // A function rather than a task, because each retry needs a new download. It captures copies
    // of the address and token, so it does not depend on this coroutine's parameters.
    std::function<Task<>()> download = [address = location->Asset(), cancellationToken] {
        return Platform::Assets::Addressables::DownloadDependenciesAsync(address, cancellationToken);
    };
    auto retries = Common::ExpBackoffTools::RetryWithExpBackoffAsync(
        std::move(download), Common::ExpBackoffTools::MaxRetriesCount, cancellationToken, {},
        Common::ExpBackoffTools::MinDelay, Common::ExpBackoffTools::MaxDelay, Common::ExpBackoffTools::ExpFactor,
        Common::ExpBackoffTools::Jitter);
    // Outcome turns the end of the task into a value, so cancellation and failure can be told
    // apart without a catch. A cancelled download sends no closing event.
    const auto downloaded = co_await Platform::Tasks::Outcome(retries);
    if (downloaded.IsCanceled()) {
        co_return;
    }
    // The failure is reported and logged but not rethrown, so whoever awaits the preload sees it
    // finish normally.
    if (downloaded.IsFaulted()) {
        properties.insert_or_assign(AnalyticsDataKeys::Error, Platform::Core::ExceptionMessage(downloaded.Error()));
        AnalyticsService()->SendEvent(AnalyticsEventNames::LocationDownloadFailed, properties);
        _log.Exception(downloaded.Error());
        co_return;
    }
    const double seconds = (_clock->Now() - start).TotalSeconds();
    // Added to the properties of the first event, so this one carries the location id too.
    properties.insert_or_assign(AnalyticsDataKeys::LoadTime, Common::DateTimeTools::ToMillisecondsString(seconds));
    AnalyticsService()->SendEvent(AnalyticsEventNames::LocationDownloaded, properties);
}

// Mirrors the model's current location and milestone into the shared statistics. An empty value
// removes its key, so without a current location none of the three keeps an outdated entry.
void BuilderService::PublishStatistics() {
    using Common::DictionaryExtensions;
    auto& stats = AnalyticsService()->Stats();
    const auto location = _model->CurrentLocation();
    const auto milestone = location ? location->CurrentMilestone() : nullptr;
    DictionaryExtensions::SetOrRemoveIfNull(stats, AnalyticsDataKeys::Location,
                                            location ? AnalyticsValue(location->Id()) : AnalyticsValue());
    DictionaryExtensions::SetOrRemoveIfNull(stats, AnalyticsDataKeys::Milestone,
                                            milestone ? AnalyticsValue(milestone->Id()) : AnalyticsValue());
    DictionaryExtensions::SetOrRemoveIfNull(stats, AnalyticsDataKeys::Blocks,
                                            milestone ? BlocksStatistic(*milestone) : AnalyticsValue());
}

} // namespace Quillmoor::Fablegrove::Builder
