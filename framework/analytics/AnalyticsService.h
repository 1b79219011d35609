#pragma once

#include "framework/analytics/AnalyticsLocalStats.h"
#include "framework/analytics/IAnalyticsService.h"
#include "framework/analytics/IAnalyticsTracer.h"
#include "framework/common/bases/AService.h"
#include "framework/common/storage/ILocalStorage.h"
#include "framework/logging/Log.h"
#include "platform/core/DateTime.h"
#include "platform/di/Types.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Analytics {

// The single entry point for analytics events: completes each event with the context and the live
// statistics, stamps it, logs it, hands it to every bound tracer, and then derives the retention and
// first-time events from counters kept in the preferences.
class AnalyticsService final : public Common::AService, public IAnalyticsService {
public:
    using Interfaces = Platform::Di::Types<IAnalyticsService, Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<Platform::Di::All<IAnalyticsTracer>, Common::ILocalStorage>;

    // The device's UTC clock (not the game clock); tests put a fake one in.
    using UtcClock = std::function<Platform::Core::DateTime()>;

    AnalyticsService(std::vector<std::shared_ptr<IAnalyticsTracer>> tracers,
                     std::shared_ptr<Common::ILocalStorage> localStorage, UtcClock utcNow = {});

    // Loads the counters; an unreadable record is logged and replaced by a fresh one, so a damaged
    // preference never stops the game from starting.
    void Initialize() override;
    void Dispose() override;

    AnalyticsProperties& Context() override { return _context; }
    AnalyticsProperties& Stats() override { return _stats; }
    using IAnalyticsService::SendEvent;
    // Never raises for a tracer's failure.
    void SendEvent(const std::string& name, const AnalyticsProperties* properties = nullptr) override;

    // The counters as they are now (loaded on first use when Initialize has not run yet).
    const AnalyticsLocalStats& LocalStats();

private:
    AnalyticsProperties Enrich(const AnalyticsProperties* properties);
    // The value an entry contributes: a function is called; none when there is nothing to send.
    AnalyticsValue Resolve(const std::string& key, const AnalyticsValue& value) const;
    void Dispatch(const std::string& name, const std::shared_ptr<const AnalyticsProperties>& properties) const;
    // The derived event's name, or nullptr.
    const char* DeriveEvent(const std::string& name, Platform::Core::DateTime now);
    AnalyticsLocalStats& LoadedStats();
    void SaveLocalStats();

    Log _log;
    AnalyticsProperties _context;
    AnalyticsProperties _stats;
    std::vector<std::shared_ptr<IAnalyticsTracer>> _tracers;
    std::shared_ptr<Common::ILocalStorage> _localStorage;
    std::optional<AnalyticsLocalStats> _localStats;
    UtcClock _utcNow;
};

} // namespace Quillmoor::Fablegrove::Analytics
