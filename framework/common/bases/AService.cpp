#include "framework/common/bases/AService.h"

#include "platform/core/Exceptions.h"

namespace Quillmoor::Fablegrove::Common {

void AService::Initialize() {
    _lifetime.emplace();
}

void AService::Dispose() {
    if (_lifetime) {
        auto lifetime = std::move(*_lifetime);
        _lifetime.reset();
        // Flows see the cancellation first and end the way they always have; what still waits on
        // something else is torn down with the scope.
        Platform::Tasks::CancelAndDispose(lifetime);
    }
    _scope.End();
}

Platform::Tasks::CancellationToken AService::CancelWithService() const {
    if (!_lifetime) {
        throw Platform::Core::InvalidOperationException(
            "CancelWithService is only valid between Initialize and Dispose");
    }
    return _lifetime->Token();
}

} // namespace Quillmoor::Fablegrove::Common
