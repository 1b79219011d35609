/*
 * Runs the consent question as one pass: a stored flag ends it at once, otherwise the remote
 * switch is fetched, the dialog shown if the switch is on, and the flag written at the end. Both
 * coroutines run in the service's scope, and AskConsentAsync waits for the fetch before it
 * decides. The flag is written last, so a pass that stops before its end leaves it unset.
 */
#include "flow/consent/ConsentService.h"

#include "flow/consent/ConsentConfig.h"
#include "flow/environment/EnvironmentConfig.h"
#include "framework/logging/LogManager.h"
#include "platform/core/Exceptions.h"
#include "platform/json/JsonBinding.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/WhenAll.h"
#include "presentation/dialogs/IDialogService.h"

#include <exception>
#include <functional>

namespace Quillmoor::Fablegrove::Consent {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

namespace {

Task<std::optional<ConsentConfig>> FetchConfig(Network::IHttpRequestService& http, CancellationToken token) {
    return http.GetJsonRequestAsync<ConsentConfig>(Environment::EnvironmentConfig::ConsentConfigEndpoint(),
                                                   std::move(token));
}

} // namespace

ConsentService::ConsentService(Platform::Assets::AssetReference consentDialogReference,
                               std::shared_ptr<Dialogs::IDialogService> dialogService,
                               std::shared_ptr<Common::ILocalStorage> localStorage,
                               std::shared_ptr<Network::IHttpRequestService> httpRequestService)
    : _log(LogManager::GetLogger(LogChannels::System)), _consentDialogReference(std::move(consentDialogReference)),
      _dialogService(std::move(dialogService)), _localStorage(std::move(localStorage)),
      _httpRequestService(std::move(httpRequestService)) {}

Task<> ConsentService::AskConsent(CancellationToken cancellationToken) {
    return _scope.Start(&ConsentService::AskConsentAsync, this, std::move(cancellationToken));
}

Task<> ConsentService::AskConsentAsync(CancellationToken cancellationToken) {
    // Any value but zero counts as settled; then neither the fetch nor the dialog happens.
    if (_localStorage->GetInt(ConsentAcceptedKey, 0) != 0) {
        co_return;
    }
    auto fetch = _scope.Start(&ConsentService::FetchAskConsentAsync, this, cancellationToken);
    const bool askConsent = co_await fetch;
    _log.Info(std::string("Trying to ask consent: askConsent=") + (askConsent ? "True" : "False"));

    if (askConsent) {
        const auto& dialogs = _dialogService;
        const auto& dialogReference = _consentDialogReference;
        Dialogs::IDialogService::HandlePtr<Dialogs::DialogView> handle;
        // A missing dialog service and a dialog that did not open both leave the handle empty and
        // end in the same branch below.
        if (dialogs) {
            handle = dialogs->ShowDialog<Dialogs::DialogView>({.IsOverlay = true}, dialogReference);
        }
        if (!handle) {
            // Not asked, so not recorded: a later start asks again.
            _log.Error("The consent dialog could not be shown");
            co_return;
        }
        // The wait ends when the dialog begins to close, not when its animation is over. A
        // cancellation ends it too, by an exception that skips writing the flag.
        auto closing = Platform::Tasks::WhenCompletedOrCanceled(handle->WaitForCloseAnimationStartAsync(), cancellationToken);
        // The dialog service owns the dialog; holding it here would keep a dropped one alive.
        handle.reset();
        co_await closing;
    }
    // Reached without a dialog as well, when the fetch answered no.
    _localStorage->SetInt(ConsentAcceptedKey, 1);
}

Task<bool> ConsentService::FetchAskConsentAsync(CancellationToken cancellationToken) {
    // Making the address or the request can fail too: that is a no as well.
    const auto fetched = co_await Outcome(Platform::Tasks::Try(&FetchConfig, *_httpRequestService, cancellationToken));
    if (fetched.Error()) {
        _log.Exception(fetched.Error());
        co_return false;
    }
    const auto& config = fetched.Value();
    // No document counts as a no, the same as a document with the switch off.
    co_return config && config->ConsentOnAndroid;
}

} // namespace Quillmoor::Fablegrove::Consent
