/*
 * Sends requests to the game server with the current token and recovers from failures: a 401 leads
 * to a token refresh and a re-send, other failures to an error dialog and a retry.
 * SendApiTextAsync links the cancellation sources and starts the send loop, which runs until a
 * send succeeds, is cancelled or uses up its retries. The shared state is the token pair and
 * _tokenRefreshTask, which holds a value just while a refresh runs, so that several requests can
 * wait for the same one. Initialize has to run first, because it ties a running refresh to the
 * service's lifetime.
 */
#include "flow/network/ApiRequestService.h"

#include "flow/network/TokenRecords.h"
#include "framework/logging/LogManager.h"
#include "platform/core/Exceptions.h"
#include "platform/json/JsonBinding.h"
#include "platform/net/Uri.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/Waits.h"
#include "presentation/dialogs/IDialogService.h"

FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Network::RefreshTokenRequest);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Network::RefreshTokenResponse);

namespace Quillmoor::Fablegrove::Network {

using Platform::Core::Subscription;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::CancellationTokenSource;
using Platform::Tasks::Outcome;
using Platform::Tasks::Task;
using Platform::Tasks::TaskCompletionSource;

namespace {

// Releases a linked source's hold on its parents however the coroutine ends.
struct DisposeOnExit {
    // A reference, so the source must outlive this guard: declare the guard after it.
    CancellationTokenSource& source;
    ~DisposeOnExit() { source.Dispose(); }
};

bool IsEmpty(const std::optional<std::string>& text) {
    return !text || text->empty();
}

// Rethrowing is how the exception behind the pointer can be examined by type. The pointer must not
// be null, as rethrowing a null one is undefined behaviour.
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
    // Shared so that the completion callback below can hold the registration and drop it once the
    // refresh has ended.
    auto registration = std::make_shared<Subscription>(token.Register([gate]() mutable { gate.SetCanceled(); }));
    // A raw pointer, so the callback does not keep the refresh's state alive; it relies on the
    // state still existing when it runs.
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

// Makes an id fit one path segment, so that a slash inside it does not begin another.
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
        // The member is emptied before the cancellation, so a waiter that resumes inline no longer
        // sees a refresh in progress.
        if (auto refresh = std::exchange(_tokenRefreshTask, std::nullopt)) {
            refresh->SetCanceled();
        }
    });
}

void ApiRequestService::Dispose() {
    AService::Dispose();
    // Dropped after the base's Dispose, so that a cancellation raised there still reaches the
    // callback and ends a running refresh.
    _lifetimeRegistration.Dispose();
}

void ApiRequestService::SetToken(std::optional<std::string> token, std::optional<std::string> refreshToken) {
    // The two tokens are kept as a pair: if either is absent or empty, both are cleared. A token
    // "a" with an empty refresh token leaves neither set.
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
    // A token that cannot be cancelled adds nothing to the link. Either way the request also ends
    // with the service or on a restart, and whoever receives the source has to dispose it.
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
    // The source moves into the coroutine, which disposes it when it ends.
    auto source = BuildRequestCancellationToken(cancellationToken);
    return Scope().Start(&ApiRequestService::SendApiRequestInternalAsync, this, std::move(path), std::move(jsonBody),
                         std::move(source), httpRequestMethod, retriesCount, std::move(readReply));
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

// The handle is taken by value, so the coroutine keeps it alive until the dialog has closed.
Task<> ApiRequestService::WaitForDialogAsync(std::shared_ptr<Dialogs::IDialogHandle> handle) {
    auto closed = handle->WaitForDisposeAsync();
    co_await closed;
}

Task<> ApiRequestService::SendApiRequestInternalAsync(std::string path, std::optional<std::string> jsonBody,
                                                      CancellationTokenSource requestSource,
                                                      HttpMethod httpRequestMethod, int retriesCount,
                                                      ReplyReader readReply) {
    DisposeOnExit release{requestSource};
    const auto token = requestSource.Token();
    // A request that begins during a refresh waits here, so its first send does not carry the
    // token being replaced.
    co_await Scope().Start(&ApiRequestService::WaitForTokenRefreshAsync, this, token);
    // retries counts the failures that showed a dialog; refreshes counts the 401 answers since the
    // last of these.
    int retries = 0;
    int refreshes = 0;
    // The token a send carried: a 401 for a token that has been replaced since only needs a re-send.
    decltype(_token) sentWith;
    while (true) {
        // Checked before every send: a restart (even while offline) ends the loop here.
        token.ThrowIfCancellationRequested();
        sentWith = _token;
        const auto sent = co_await Outcome(
            Scope().Start(&ApiRequestService::SendOnceAsync, this, path, jsonBody, httpRequestMethod, token, readReply));
        if (sent.IsSucceeded()) {
            co_return;
        }
        const auto& failure = sent.Error();
        // A cancellation leaves at once, with no dialog and no retry counted.
        if (sent.IsCanceled()) {
            std::rethrow_exception(failure);
        }
        // With a limit of 3, the first three 401 answers in a row each lead to a re-send. The
        // fourth finds refreshes at 3 and falls through to the dialog like another failure.
        if (IsWebRequestStatus(failure, 401) && refreshes < MaxTokenRefreshesPerSend) {
            ++refreshes;
            if (sentWith == _token) {
                RefreshToken();
            }
            // A refresh that fails or is cancelled throws a cancellation here, which ends this
            // request without a dialog.
            co_await Scope().Start(&ApiRequestService::WaitForTokenRefreshAsync, this, token);
            continue;
        }
        // HttpRequestService logs the failures it throws itself; one found while reading the reply
        // comes later and is logged here.
        if (IsReplyFormat(failure)) {
            _log.Exception(failure);
        }
        ++retries;
        // Each round after a dialog gets the full number of refreshes again.
        refreshes = 0;
        std::optional<std::string> description;
        if (IsNoInternet(failure)) {
            description = NoInternetDescription;
        }
        auto dialog = ShowErrorDialogAsync(std::move(description));
        co_await dialog;
        // Checked after the dialog, so the player sees the last failure too. With retriesCount 2,
        // the first and second failures are retried and the third is rethrown once its dialog has
        // closed; with 0 the first one already is.
        if (!Common::IsUnlimitedRetries(retriesCount) && retries > retriesCount) {
            std::rethrow_exception(failure);
        }
    }
}

Task<> ApiRequestService::SendOnceAsync(std::string path, std::optional<std::string> jsonBody,
                                        HttpMethod httpRequestMethod, CancellationToken token, ReplyReader readReply) {
    auto uri = Platform::Net::ResolveReference(_endpoint(), path);
    // _token is read at each send, so a re-send after a refresh carries the new one.
    auto send =
        _httpRequestService->SendApiTextAsync(std::move(uri), httpRequestMethod, std::move(jsonBody), _token, token);
    auto text = co_await send;
    // Runs inside the send, so a reader that throws leads to a dialog and another send; it can
    // therefore be called more than once for one request.
    readReply(text);
}

Task<> ApiRequestService::WaitForTokenRefreshAsync(CancellationToken token) {
    // Throws for a cancelled request even when no refresh is running.
    token.ThrowIfCancellationRequested();
    if (!_tokenRefreshTask) {
        co_return;
    }
    // Waits on the task itself, so the member may be reset during the wait.
    auto wait = WaitRefreshOrCancel(_tokenRefreshTask->Task(), token);
    co_await wait;
}

void ApiRequestService::RefreshToken() {
    if (_tokenRefreshTask) {
        return;
    }
    // Exists before anything else, so that requests started from now on wait for it.
    _tokenRefreshTask.emplace();
    // Not awaited: requests learn the result through _tokenRefreshTask.
    Scope().Start(&ApiRequestService::RefreshTokenAsyncVoid, this).Forget(_log);
}

Task<> ApiRequestService::RefreshTokenAsyncVoid() {
    // A copy that completes the same task, needed because the member is reset before the waiters
    // are released.
    auto refresh = *_tokenRefreshTask;
    const auto serviceToken = CancelWithService();
    auto source = CancellationTokenSource::CreateLinkedTokenSource(serviceToken, _orchestrationService->CancelOnRestart());
    DisposeOnExit release{source};
    const auto reply = co_await Outcome(Scope().Start(&ApiRequestService::RequestTokenAsync, this, source.Token()));
    if (serviceToken.IsCancellationRequested()) {
        // Disposed: the lifetime registration already ended the refresh; the service is not touched again.
        refresh.SetCanceled();
        co_return;
    }
    // Cleared before completing: waiters resume inline and may need a new refresh at once.
    _tokenRefreshTask.reset();
    if (reply.Error()) {
        refresh.SetCanceled();
        // A cancelled refresh, for example by a restart, keeps the token pair and asks for no
        // restart. Other failures clear the pair and restart.
        if (!reply.IsCanceled()) {
            InvalidateToken();
            _orchestrationService->Restart();
        }
        co_return;
    }
    _token = reply.Value().Token;
    _refreshToken = reply.Value().RefreshToken;
    // A reply lacking either token counts as a failed refresh, since half a pair could not be
    // renewed later.
    if (IsEmpty(_token) || IsEmpty(_refreshToken)) {
        InvalidateToken();
        _orchestrationService->Restart();
        refresh.SetCanceled();
        co_return;
    }
    // Completed only after the new pair is stored: waiters resume inline and re-send with it.
    refresh.SetResult();
}

Task<RefreshTokenResponse> ApiRequestService::RequestTokenAsync(CancellationToken token) {
    RefreshTokenRequest request;
    request.RefreshToken = _refreshToken;
    auto uri = Platform::Net::ResolveReference(_endpoint(), RefreshTokenApiPath);
    // Goes straight to the HTTP service, because the send loop would wait for the very refresh
    // this request belongs to. The old token still goes along as the bearer token.
    auto send = _httpRequestService->SendApiRequestAsync<RefreshTokenRequest, RefreshTokenResponse>(
        std::move(uri), request, HttpMethod::Post, _token, token);
    auto reply = co_await send;
    if (!reply) {
        throw ReplyFormatException("The token refresh answered with an empty reply");
    }
    co_return std::move(*reply);
}

} // namespace Quillmoor::Fablegrove::Network
