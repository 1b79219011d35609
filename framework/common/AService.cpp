/*
 * Ties a service's lifetime to an optional cancellation source, whose presence also marks the
 * service as initialized.
 */
#include "framework/common/AService.h"

#include "platform/core/Exceptions.h"

namespace Quillmoor::Fablegrove::Common {

void AService::Initialize() {
    _lifetime.emplace();
}

void AService::Dispose() {
    if (!_lifetime) {
        return;
    }
    // The member is emptied before cancelling, so a registration that calls Dispose again returns
    // at once instead of cancelling twice.
    auto lifetime = std::move(*_lifetime);
    _lifetime.reset();
    Platform::Tasks::CancelAndDispose(lifetime);
}

Platform::Tasks::CancellationToken AService::CancelWithService() const {
    if (!_lifetime) {
        throw Platform::Core::InvalidOperationException(
            "CancelWithService is only valid between Initialize and Dispose");
    }
    return _lifetime->Token();
}

} // namespace Quillmoor::Fablegrove::Common
