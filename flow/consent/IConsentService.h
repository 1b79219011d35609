#pragma once

#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

namespace Quillmoor::Fablegrove::Consent {

class IConsentService {
public:
    virtual ~IConsentService() = default;

    // Asks the player for consent at most once per installation, when the remote switch says so. Never
    // fails, except by a cancellation while the question is on screen.
    virtual Platform::Tasks::Task<> AskConsent(Platform::Tasks::CancellationToken cancellationToken) = 0;
};

} // namespace Quillmoor::Fablegrove::Consent
