#pragma once

#include "flow/consent/IConsentService.h"
#include "flow/network/IHttpRequestService.h"
#include "framework/common/storage/ILocalStorage.h"
#include "framework/logging/Log.h"
#include "platform/assets/AssetReference.h"
#include "platform/di/Types.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "platform/tasks/TaskScope.h"

#include <memory>

namespace Quillmoor::Fablegrove::Dialogs {
class IDialogService;
}

namespace Quillmoor::Fablegrove::Consent {

// Records that the question was asked (or was not needed), never the player's answer: what the dialog
// offers and does belongs to its template.
class ConsentService final : public IConsentService {
public:
    using Interfaces = Platform::Di::Types<IConsentService>;
    using Inject = Platform::Di::Types<Platform::Di::Arg<Platform::Assets::AssetReference>, Dialogs::IDialogService,
                                       Common::ILocalStorage, Network::IHttpRequestService>;

    static constexpr const char* ConsentAcceptedKey = "ConsentAccepted";

    ConsentService(Platform::Assets::AssetReference consentDialogReference,
                   std::shared_ptr<Dialogs::IDialogService> dialogService,
                   std::shared_ptr<Common::ILocalStorage> localStorage,
                   std::shared_ptr<Network::IHttpRequestService> httpRequestService);

    Platform::Tasks::Task<> AskConsent(Platform::Tasks::CancellationToken cancellationToken) override;

private:
    // Both run in the service's scope.
    Platform::Tasks::Task<> AskConsentAsync(Platform::Tasks::CancellationToken cancellationToken);
    // A failed fetch (offline, failed attempts, an unreadable document, a cancellation) is a no.
    Platform::Tasks::Task<bool> FetchAskConsentAsync(Platform::Tasks::CancellationToken cancellationToken);

    Log _log;
    Platform::Assets::AssetReference _consentDialogReference;
    std::shared_ptr<Dialogs::IDialogService> _dialogService;
    std::shared_ptr<Common::ILocalStorage> _localStorage;
    std::shared_ptr<Network::IHttpRequestService> _httpRequestService;
    // Last: an ask still waiting is torn down before the services it uses are let go.
    Platform::Tasks::TaskScope _scope;
};

} // namespace Quillmoor::Fablegrove::Consent
