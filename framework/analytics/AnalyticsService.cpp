/*
 * Completes, stamps and delivers analytics events, and may follow one with a derived event chosen
 * from persisted counters. SendEvent builds the map through Enrich, adds the time stamp and id,
 * and gives it to Dispatch before DeriveEvent updates and saves the counters. A derived event goes
 * straight to Dispatch, so it is not enriched again and cannot derive another. Counters are
 * reached through LoadedStats, which loads them on first use. Exceptions from tracers, counter
 * storage and statistics functions are caught and logged.
 */
#include "framework/analytics/AnalyticsService.h"

#include "framework/analytics/AnalyticsDataKeys.h"
#include "framework/analytics/AnalyticsEvent.h"
#include "framework/analytics/AnalyticsEventNames.h"
#include "framework/common/extensions/DateTimeTools.h"
#include "framework/common/extensions/SystemInfoTools.h"
#include "framework/logging/LogManager.h"
#include "platform/core/Exceptions.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <utility>

namespace Quillmoor::Fablegrove::Analytics {

using Platform::Core::DateTime;

namespace {
constexpr int EventIdLength = 20;
} // namespace

AnalyticsService::AnalyticsService(std::vector<std::shared_ptr<IAnalyticsTracer>> tracers,
                                   std::shared_ptr<Common::ILocalStorage> localStorage, UtcClock utcNow)
    : _log(LogManager::GetLogger(LogChannels::Analytics)), _tracers(std::move(tracers)),
      _localStorage(std::move(localStorage)), _utcNow(utcNow ? std::move(utcNow) : UtcClock(&DateTime::UtcNow)) {
    if (!_localStorage) {
        throw Platform::Core::ArgumentNullException("localStorage");
    }
    // Dispatch calls each tracer without a null check, so null entries have to go here.
    std::erase(_tracers, nullptr);
}

void AnalyticsService::Initialize() {
    AService::Initialize();
    LoadedStats();
}

void AnalyticsService::Dispose() {
    AService::Dispose();
    // The container injects this service into itself; letting go breaks that cycle.
    AService::Inject(nullptr);
}

const AnalyticsLocalStats& AnalyticsService::LocalStats() {
    return LoadedStats();
}

AnalyticsLocalStats& AnalyticsService::LoadedStats() {
    // Also reached before Initialize when another service sends during its own start-up; the stored
    // counters must be read before anything is counted, or the first save would wipe them.
    if (!_localStats) {
        // A failed load leaves a default record in the optional, so the caller still gets a valid
        // reference and the load is not tried again.
        try {
            _localStats = _localStorage->Load<AnalyticsLocalStats>(AnalyticsLocalStats::StorageKey);
        } catch (...) {
            _log.Exception(std::current_exception());
            _localStats.emplace();
        }
    }
    return *_localStats;
}

void AnalyticsService::SaveLocalStats() {
    try {
        // Needs a preceding LoadedStats call, because the optional is dereferenced unchecked.
        // After a failed write the counters stay in memory, and the next save writes the whole
        // record again.
        _localStorage->Store(AnalyticsLocalStats::StorageKey, *_localStats);
    } catch (...) {
        _log.Exception(std::current_exception());
    }
}

void AnalyticsService::SendEvent(const std::string& name, const AnalyticsProperties* properties) {
    // Read once, so that the time stamp and the day check in DeriveEvent cannot fall on different
    // sides of midnight.
    const DateTime now = _utcNow();
    AnalyticsProperties enriched = Enrich(properties);
    // Set after enrichment, so this stamp replaces a TS entry from the context or the caller.
    enriched.insert_or_assign(AnalyticsDataKeys::TS, Common::DateTimeTools::ToIsoTimeStamp(now));
    if (name != AnalyticsEventNames::User) {
        enriched.insert_or_assign(AnalyticsDataKeys::EventId, Common::SystemInfoTools::GetUid(EventIdLength));
    }
    // One map for every tracer and for the derived event, which thus carries the base event's TS and id.
    const auto shared = std::make_shared<const AnalyticsProperties>(std::move(enriched));
    Dispatch(name, shared);
    if (const char* derived = DeriveEvent(name, now)) {
        Dispatch(derived, shared);
    }
}

AnalyticsProperties AnalyticsService::Enrich(const AnalyticsProperties* properties) {
    AnalyticsProperties enriched;
    // The extra 2 leaves room for the time stamp and the event id that SendEvent adds.
    enriched.reserve(_context.size() + (properties ? properties->size() : 0) + 2);
    for (const auto& [key, value] : _context) {
        if (auto resolved = Resolve(key, value); resolved.HasValue()) {
            enriched.insert_or_assign(key, std::move(resolved));
        }
    }
    if (!properties) {
        return enriched;
    }
    // Runs after the context, so a given property wins over a context entry with the same key. A
    // property without a value only replaces it when a statistic resolves: with Level = 3 in the
    // context and no Level statistic, an empty Level still goes out as 3.
    for (const auto& [key, value] : *properties) {
        // A given value goes out as given (a function included: its owner wants it called by the sink).
        if (value.HasValue()) {
            enriched.insert_or_assign(key, value);
            continue;
        }
        const auto stat = _stats.find(key);
        if (stat == _stats.end()) {
            continue;
        }
        // Evaluated here, once per event, so that the tracers and a derived event share the same
        // reading.
        if (auto resolved = Resolve(key, stat->second); resolved.HasValue()) {
            enriched.insert_or_assign(key, std::move(resolved));
        }
    }
    return enriched;
}

AnalyticsValue AnalyticsService::Resolve(const std::string& key, const AnalyticsValue& value) const {
    if (!value.IsFunction()) {
        return value;
    }
    // A broken statistic must not cost the feature its event: the entry is left out.
    try {
        return value.Evaluate();
    } catch (...) {
        _log.Warning("Analytics value '" + key + "' failed and is left out");
        _log.Exception(std::current_exception());
        return {};
    }
}

void AnalyticsService::Dispatch(const std::string& name,
                                const std::shared_ptr<const AnalyticsProperties>& properties) const {
    // Writing the log text evaluates functions the caller passed as values, and a sink may
    // evaluate them again, so they must tolerate repeated calls. If one throws, only the log line
    // is lost and the tracers still get the event.
    try {
        _log.Info("SendEvent: name=" + name + ", properties=" + Platform::Json::Dump(ToJson(*properties)));
    } catch (...) {
        _log.Exception(std::current_exception());
    }
    const AnalyticsEvent analyticsEvent(name, properties);
    for (const auto& tracer : _tracers) {
        // The try sits inside the loop so that one failing tracer does not keep the event from
        // those after it.
        try {
            tracer->SendEvent(analyticsEvent);
        } catch (...) {
            _log.Exception(std::current_exception());
        }
    }
}

// Updates and saves counters as a side effect, even when no name is returned, so it must run
// exactly once per sent event.
const char* AnalyticsService::DeriveEvent(const std::string& name, DateTime now) {
    using Names = AnalyticsEventNames;
    if (name == Names::SessionStart) {
        auto& stats = LoadedStats();
        const bool firstSessionEver = stats.LastSessionStart == DateTime::MinValue;
        // Only the first session of a UTC day counts; a clock set back to an earlier day counts nothing.
        if (!firstSessionEver && now.Date() <= stats.LastSessionStart) {
            // The midnight of today is compared with the full last time. After a session on day 5
            // at 10:00, one at 18:00 gives day 5 00:00, which is not later, so it is ignored; any
            // time on day 6 passes.
            return nullptr;
        }
        const std::int32_t retentionDay = stats.RetentionDay;
        // The very first session keeps the load flag, so an app load sent before it is not derived
        // a second time. Later counted days clear the flag to allow one new derived load event.
        if (!firstSessionEver) {
            ++stats.RetentionDay;
            stats.AppLoadTrackedThisDay = false;
        }
        stats.LastSessionStart = now;
        SaveLocalStats();
        return retentionDay == 0 ? Names::SessionStart1 : retentionDay == 1 ? Names::SessionStart2 : nullptr;
    }
    if (name == Names::AppLoaded) {
        auto& stats = LoadedStats();
        if (stats.AppLoadTrackedThisDay) {
            return nullptr;
        }
        // Set even on days without an event of their own, such as day 2. Only a session start on a
        // new day clears it, so a load sent before that session start is still judged by the
        // previous day's flag.
        stats.AppLoadTrackedThisDay = true;
        SaveLocalStats();
        switch (stats.RetentionDay) {
        case 0:
            return Names::AppLoadedDay0;
        case 1:
            return Names::AppLoadedDay1;
        case 3:
            return Names::AppLoadedDay3;
        case 7:
            return Names::AppLoadedDay7;
        case 14:
            return Names::AppLoadedDay14;
        case 28:
            return Names::AppLoadedDay28;
        default:
            return nullptr;
        }
    }
    // The member pointer selects which counter to raise. Going from 0 to 1 yields the first-time
    // name, and 2 or more yields nullptr; saving every time keeps a restart from repeating the
    // first-time event.
    const auto countFirst = [this](std::int32_t AnalyticsLocalStats::*counter, const char* first) -> const char* {
        auto& stats = LoadedStats();
        const std::int32_t count = ++(stats.*counter);
        SaveLocalStats();
        return count == 1 ? first : nullptr;
    };
    if (name == Names::PurchaseCompleted) {
        return countFirst(&AnalyticsLocalStats::PurchasesCompleted, Names::PurchaseCompleted1);
    }
    if (name == Names::QuestCompleted) {
        return countFirst(&AnalyticsLocalStats::QuestsCompleted, Names::QuestCompleted1);
    }
    if (name == Names::GoalAchieved) {
        return countFirst(&AnalyticsLocalStats::GoalsAchieved, Names::GoalAchieved1);
    }
    return nullptr;
}

} // namespace Quillmoor::Fablegrove::Analytics
