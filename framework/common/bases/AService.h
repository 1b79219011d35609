#pragma once

#include "platform/di/Types.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/TaskScope.h"

#include <memory>
#include <optional>

namespace Quillmoor::Fablegrove::Analytics {
class IAnalyticsService;
}

namespace Quillmoor::Fablegrove::Common {

// Base of the process-wide services made by the container. The lifetime token exists from Initialize
// until Dispose; subclasses register on it the undoing of what they set up. The service's own coroutines
// are member functions started through Scope(), which Dispose ends: none outlives the service.
class AService : public Platform::Di::IInitializable, public Platform::Di::IDisposable {
public:
    ~AService() override = default;

    void Inject(std::shared_ptr<Analytics::IAnalyticsService> analyticsService) {
        _analyticsService = std::move(analyticsService);
    }
    using InjectMethods = Platform::Di::Methods<&AService::Inject>;

    // Overrides call the base first.
    void Initialize() override;
    // Cancels the lifetime token (running its registrations) and releases it, then ends the scope, tearing
    // down the coroutines still suspended after the cancellation. Before Initialize there is no token, so
    // only the scope ends.
    void Dispose() override;

    // Valid only from Initialize until Dispose; an invalid-operation error otherwise.
    Platform::Tasks::CancellationToken CancelWithService() const;

protected:
    const std::shared_ptr<Analytics::IAnalyticsService>& AnalyticsService() const { return _analyticsService; }
    // Open from construction until Dispose (or the destruction of a service never disposed).
    Platform::Tasks::TaskScope& Scope() noexcept { return _scope; }

private:
    std::shared_ptr<Analytics::IAnalyticsService> _analyticsService;
    std::optional<Platform::Tasks::CancellationTokenSource> _lifetime;
    Platform::Tasks::TaskScope _scope;
};

} // namespace Quillmoor::Fablegrove::Common
