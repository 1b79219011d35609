#include "flow/network/ApiRequestService.h"

#include "flow/network/TokenRecords.h"
#include "framework/logging/LogManager.h"
#include "platform/core/Exceptions.h"
#include "platform/json/JsonBinding.h"
#include "platform/net/Uri.h"
#include "platform/tasks/Waits.h"
#include "presentation/dialogs/IDialogService.h"

FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Network::RefreshTokenRequest);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Network::RefreshTokenResponse);

namespace Quillmoor::Fablegrove::Network {

using Platform::Core::Subscription;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::CancellationTokenSource;
using Platform::Tasks::Task;
using Platform::Tasks::TaskCompletionSource;

namespace {

// Releases a linked source's hold on its parents however the coroutine ends.
struct DisposeOnExit {
    CancellationTokenSource& source;
    ~DisposeOnExit() { source.Dispose(); }
};

bool IsEmpty(const std::optional<std::string>& text) {
    return !text || text->empty();
}

bool IsA(const std::exception_ptr& error, bool (*test)(const std::exception&)) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return test(e);
    } catch (...) {
        return false;
    }
}

bool IsNoInternet(const std::exception_ptr& error) {
    return IsA(error,
               [](const std::exception& e) { return dynamic_cast<const NoInternetAccessException*>(&e) != nullptr; });
}

bool IsReplyFormat(const std::exception_ptr& error) {
    return IsA(error, [](const std::exception& e) { return dynamic_cast<const ReplyFormatException*>(&e) != nullptr; });
}

// Ends when the refresh ends (a failed refresh as a cancellation) or, earlier, when `token` is cancelled.
Task<> WaitRefreshOrCancel(const Task<>& refresh, const CancellationToken& token) {
    TaskCompletionSource<> gate;
    auto registration = std::make_shared<Subscription>(token.Register([gate]() mutable { gate.SetCanceled(); }));
    auto* state = refresh.State().get();
    refresh.OnCompleted([gate, state, registration]() mutable {
        if (state->Status() == Platform::Tasks::TaskStatus::Succeeded) {
            gate.SetResult();
        } else {
            gate.SetCanceled();
        }
        registration->Dispose();
    });
    return gate.Task();
}

} // namespace

std::string IApiRequestService::EncodeId(std::string_view id) {
    return Platform::Net::EncodePathSegment(id);
}

ApiRequestService::ApiRequestService(std::shared_ptr<IHttpRequestService> httpRequestService,
                                     std::shared_ptr<Dialogs::IDialogService> dialogService,
                                     std::shared_ptr<Orchestration::IRestartService> orchestrationService,
                                     EndpointSource endpoint)
    : _log(LogManager::GetLogger(LogChannels::Network)), _httpRequestService(std::move(httpRequestService)),
      _dialogService(std::move(dialogService)), _orchestrationService(std::move(orchestrationService)),
      _endpoint(std::move(endpoint)) {}

void ApiRequestService::Initialize() {
    AService::Initialize();
    _lifetimeRegistration = CancelWithService().Register([this] {
        if (auto refresh = std::exchange(_tokenRefreshTask, std::nullopt)) {
            refresh->SetCanceled();
        }
    });
}

void ApiRequestService::Dispose() {
    AService::Dispose();
    _lifetimeRegistration.Dispose();
}

void ApiRequestService::SetToken(std::optional<std::string> token, std::optional<std::string> refreshToken) {
    if (IsEmpty(token) || IsEmpty(refreshToken)) {
        InvalidateToken();
        return;
    }
    _token = std::move(token);
    _refreshToken = std::move(refreshToken);
}

void ApiRequestService::InvalidateToken() {
    _token.reset();
    _refreshToken.reset();
}

CancellationTokenSource
ApiRequestService::BuildRequestCancellationToken(const CancellationToken& cancellationToken) const {
    if (cancellationToken.CanBeCanceled()) {
        return CancellationTokenSource::CreateLinkedTokenSource(cancellationToken, CancelWithService(),
                                                                _orchestrationService->CancelOnRestart());
    }
    return CancellationTokenSource::CreateLinkedTokenSource(CancelWithService(),
                                                            _orchestrationService->CancelOnRestart());
}

Task<> ApiRequestService::SendApiTextAsync(std::string path, std::optional<std::string> jsonBody,
                                           CancellationToken cancellationToken, HttpMethod httpRequestMethod,
                                           int retriesCount, ReplyReader readReply) {
    auto source = BuildRequestCancellationToken(cancellationToken);
    return SendApiRequestInternalAsync(this, std::move(path), std::move(jsonBody), std::move(source), httpRequestMethod,
                                       retriesCount, std::move(readReply));
}

Task<> ApiRequestService::ShowErrorDialogAsync(std::optional<std::string> description) {
    if (_showErrorDialog) {
        return _showErrorDialog(std::move(description));
    }
    if (_dialogService) {
        // An overlay, not queued; a restart leaves it open until the player closes it.
        auto handle =
            _dialogService->ShowErrorDialog(std::nullopt, std::move(description), std::nullopt, {.IsOverlay = true});
        if (handle) {
            return WaitForDialogAsync(std::move(handle));
        }
    }
    return Platform::Tasks::NextFrame();
}

Task<> ApiRequestService::WaitForDialogAsync(std::shared_ptr<Dialogs::IDialogHandle> handle) {
    auto closed = handle->WaitForDisposeAsync();
    co_await closed;
}

Task<> ApiRequestService::SendApiRequestInternalAsync(ApiRequestService* self, std::string path,
                                                      std::optional<std::string> jsonBody,
                                                      CancellationTokenSource requestSource,
                                                      HttpMethod httpRequestMethod, int retriesCount,
                                                      ReplyReader readReply) {
    DisposeOnExit release{requestSource};
    const auto token = requestSource.Token();
    auto log = self->_log;
    // Weak: the transport's transfers hold this frame.
    std::weak_ptr<IHttpRequestService> weakHttp = self->_httpRequestService;
    co_await WaitForTokenRefreshAsync(self, token);
    int retries = 0;
    int refreshes = 0;
    // The token a send carried: a 401 for a token that has been replaced since only needs a re-send.
    decltype(self->_token) sentWith;
    while (true) {
        // Checked before every send: a restart (even while offline) ends the loop here, and past this
        // point `self` is known to be alive.
        token.ThrowIfCancellationRequested();
        std::exception_ptr failure;
        try {
            auto uri = Platform::Net::ResolveReference(self->_endpoint(), path);
            auto http = weakHttp.lock();
            if (!http) {
                throw Platform::Core::OperationCanceledException();
            }
            sentWith = self->_token;
            auto send = http->SendApiTextAsync(std::move(uri), httpRequestMethod, jsonBody, self->_token, token);
            http.reset();
            auto text = co_await send;
            readReply(text);
            co_return;
        } catch (...) {
            failure = std::current_exception();
        }
        if (Platform::Core::IsCancellation(failure)) {
            std::rethrow_exception(failure);
        }
        if (IsWebRequestStatus(failure, 401) && refreshes < MaxTokenRefreshesPerSend) {
            ++refreshes;
            if (sentWith == self->_token) {
                self->RefreshToken();
            }
            co_await WaitForTokenRefreshAsync(self, token);
            continue;
        }
        if (IsReplyFormat(failure)) {
            log.Exception(failure);
        }
        ++retries;
        refreshes = 0;
        std::optional<std::string> description;
        if (IsNoInternet(failure)) {
            description = NoInternetDescription;
        }
        auto dialog = self->ShowErrorDialogAsync(std::move(description));
        co_await dialog;
        if (!Common::IsUnlimitedRetries(retriesCount) && retries > retriesCount) {
            std::rethrow_exception(failure);
        }
    }
}

Task<> ApiRequestService::WaitForTokenRefreshAsync(ApiRequestService* self, CancellationToken token) {
    token.ThrowIfCancellationRequested();
    if (!self->_tokenRefreshTask) {
        co_return;
    }
    auto wait = WaitRefreshOrCancel(self->_tokenRefreshTask->Task(), token);
    co_await wait;
}

void ApiRequestService::RefreshToken() {
    if (_tokenRefreshTask) {
        return;
    }
    // Exists before anything else, so that requests started from now on wait for it.
    _tokenRefreshTask.emplace();
    RefreshTokenAsyncVoid(this).Forget(_log);
}

Task<> ApiRequestService::RefreshTokenAsyncVoid(ApiRequestService* self) {
    auto refresh = *self->_tokenRefreshTask;
    const auto serviceToken = self->CancelWithService();
    auto source =
        CancellationTokenSource::CreateLinkedTokenSource(serviceToken, self->_orchestrationService->CancelOnRestart());
    DisposeOnExit release{source};
    std::weak_ptr<IHttpRequestService> weakHttp = self->_httpRequestService;
    std::exception_ptr failure;
    std::optional<RefreshTokenResponse> reply;
    try {
        RefreshTokenRequest request;
        request.RefreshToken = self->_refreshToken;
        auto uri = Platform::Net::ResolveReference(self->_endpoint(), RefreshTokenApiPath);
        auto http = weakHttp.lock();
        if (!http) {
            throw Platform::Core::OperationCanceledException();
        }
        auto send = http->SendApiRequestAsync<RefreshTokenRequest, RefreshTokenResponse>(
            std::move(uri), request, HttpMethod::Post, self->_token, source.Token());
        http.reset();
        reply = co_await send;
        if (!reply) {
            throw ReplyFormatException("The token refresh answered with an empty reply");
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (serviceToken.IsCancellationRequested()) {
        // Disposed: the lifetime registration already ended the refresh; the service is not touched again.
        refresh.SetCanceled();
        co_return;
    }
    // Cleared before completing: waiters resume inline and may need a new refresh at once.
    self->_tokenRefreshTask.reset();
    if (failure) {
        refresh.SetCanceled();
        if (!Platform::Core::IsCancellation(failure)) {
            self->InvalidateToken();
            self->_orchestrationService->Restart();
        }
        co_return;
    }
    self->_token = reply->Token;
    self->_refreshToken = reply->RefreshToken;
    if (IsEmpty(self->_token) || IsEmpty(self->_refreshToken)) {
        self->InvalidateToken();
        self->_orchestrationService->Restart();
        refresh.SetCanceled();
        co_return;
    }
    refresh.SetResult();
}

} // namespace Quillmoor::Fablegrove::Network
