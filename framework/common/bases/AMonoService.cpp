/*
 * Hands out a service's lifetime token and cancels it on destruction.
 */
#include "framework/common/bases/AMonoService.h"

#include "platform/core/Exceptions.h"

namespace Quillmoor::Fablegrove::Common {

Platform::Tasks::CancellationToken AMonoService::CancelWithService() const {
    if (!_lifetime) {
        throw Platform::Core::InvalidOperationException(
            "CancelWithService is only valid between Initialize and destroy");
    }
    return _lifetime->Token();
}

void AMonoService::OnDestroy() {
    if (!_lifetime) {
        return;
    }
    // Emptied before cancelling, so code that runs during the cancellation and calls
    // CancelWithService gets the exception, not a token.
    auto lifetime = std::move(*_lifetime);
    _lifetime.reset();
    Platform::Tasks::CancelAndDispose(lifetime);
}

} // namespace Quillmoor::Fablegrove::Common
