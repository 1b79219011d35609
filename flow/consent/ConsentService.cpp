#include "flow/consent/ConsentService.h"

#include "flow/consent/ConsentConfig.h"
#include "flow/environment/EnvironmentConfig.h"
#include "framework/logging/LogManager.h"
#include "platform/core/Exceptions.h"
#include "platform/json/JsonBinding.h"
#include "presentation/dialogs/IDialogService.h"

#include <exception>
#include <functional>

namespace Quillmoor::Fablegrove::Consent {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;
using Platform::Tasks::TaskCompletionSource;

namespace {

// Ends when `closing` ends or, earlier, with a cancellation of `token`.
Task<> CloseOrCancel(const Task<>& closing, const CancellationToken& token) {
    TaskCompletionSource<> gate;
    auto registration =
        std::make_shared<Platform::Core::Subscription>(token.Register([gate]() mutable { gate.SetCanceled(); }));
    closing.OnCompleted([gate, registration]() mutable {
        gate.SetResult();
        registration->Dispose();
    });
    return gate.Task();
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
    return AskConsentAsync(this, std::move(cancellationToken));
}

Task<> ConsentService::AskConsentAsync(ConsentService* self, CancellationToken cancellationToken) {
    if (self->_localStorage->GetInt(ConsentAcceptedKey, 0) != 0) {
        co_return;
    }
    // Past the first wait only copies are used: the service may be gone by then.
    const auto log = self->_log;
    const std::weak_ptr<Common::ILocalStorage> weakStorage = self->_localStorage;
    const std::weak_ptr<Dialogs::IDialogService> weakDialogs = self->_dialogService;
    const auto dialogReference = self->_consentDialogReference;

    auto fetch = FetchAskConsentAsync(self, cancellationToken);
    const bool askConsent = co_await fetch;
    log.Info(std::string("Trying to ask consent: askConsent=") + (askConsent ? "True" : "False"));

    if (askConsent) {
        auto dialogs = weakDialogs.lock();
        Dialogs::IDialogService::HandlePtr<Dialogs::DialogView> handle;
        if (dialogs) {
            handle = dialogs->ShowDialog<Dialogs::DialogView>({.IsOverlay = true}, dialogReference);
        }
        dialogs.reset();
        if (!handle) {
            // Not asked, so not recorded: a later start asks again.
            log.Error("The consent dialog could not be shown");
            co_return;
        }
        auto closing = CloseOrCancel(handle->WaitForCloseAnimationStartAsync(), cancellationToken);
        // The dialog service owns the dialog; holding it here would keep a dropped one alive.
        handle.reset();
        co_await closing;
    }
    if (auto storage = weakStorage.lock()) {
        storage->SetInt(ConsentAcceptedKey, 1);
    }
}

Task<bool> ConsentService::FetchAskConsentAsync(ConsentService* self, CancellationToken cancellationToken) {
    const auto log = self->_log;
    std::exception_ptr failure;
    try {
        auto fetch = self->_httpRequestService->GetJsonRequestAsync<ConsentConfig>(
            Environment::EnvironmentConfig::ConsentConfigEndpoint(), cancellationToken);
        auto config = co_await fetch;
        co_return config && config->ConsentOnAndroid;
    } catch (...) {
        failure = std::current_exception();
    }
    log.Exception(failure);
    co_return false;
}

} // namespace Quillmoor::Fablegrove::Consent
