#pragma once

#include "framework/analytics/IAnalyticsService.h"
#include "platform/di/Types.h"
#include "platform/tasks/CancellationToken.h"

#include <memory>
#include <optional>

namespace Quillmoor::Fablegrove::Common {

// Base of the process-wide services made by the container. The lifetime token exists from Initialize
// until Dispose; subclasses register on it the undoing of what they set up.
class AService : public Platform::Di::IInitializable, public Platform::Di::IDisposable {
public:
    ~AService() override = default;

    void Inject(std::shared_ptr<Analytics::IAnalyticsService> analyticsService) {
        _analyticsService = std::move(analyticsService);
    }
    using InjectMethods = Platform::Di::Methods<&AService::Inject>;

    // Overrides call the base first.
    void Initialize() override;
    // Cancels the lifetime token (running its registrations) and releases it; nothing before Initialize.
    void Dispose() override;

    // Valid only from Initialize until Dispose; an invalid-operation error otherwise.
    Platform::Tasks::CancellationToken CancelWithService() const;

protected:
    const std::shared_ptr<Analytics::IAnalyticsService>& AnalyticsService() const { return _analyticsService; }

private:
    std::shared_ptr<Analytics::IAnalyticsService> _analyticsService;
    std::optional<Platform::Tasks::CancellationTokenSource> _lifetime;
};

} // namespace Quillmoor::Fablegrove::Common
