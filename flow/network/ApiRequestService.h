#pragma once

#include "flow/network/IApiRequestService.h"
#include "flow/network/IHttpRequestService.h"
#include "flow/orchestration/IRestartService.h"
#include "framework/common/bases/AService.h"
#include "framework/logging/Log.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Quillmoor::Fablegrove::Dialogs {
class IDialogService;
class IDialogHandle;
} // namespace Quillmoor::Fablegrove::Dialogs

namespace Quillmoor::Fablegrove::Network {

struct RefreshTokenResponse;

class ApiRequestService final : public Common::AService, public IApiRequestService {
public:
    using Interfaces = Platform::Di::Types<IApiRequestService, Platform::Di::IInitializable, Platform::Di::IDisposable>;
    // The game server's base address, read at every send so that a new address takes effect with the next
    // request.
    using EndpointSource = std::function<std::string()>;

    using Inject = Platform::Di::Types<IHttpRequestService, Platform::Di::Optional<Dialogs::IDialogService>,
                                       Orchestration::IRestartService, Platform::Di::Arg<EndpointSource>>;

    static constexpr const char* RefreshTokenApiPath = "jwt/refresh";
    static constexpr const char* NoInternetDescription = "No internet connection. Please try again";
    // A server that keeps answering 401 to fresh tokens would otherwise loop forever.
    static constexpr int MaxTokenRefreshesPerSend = 3;

    // Shows one error dialog as an overlay (none keeps the dialog's default description) and completes once
    // it has closed and been disposed. A restart does not close it: the player does.
    using ErrorDialogPresenter = std::function<Platform::Tasks::Task<>(std::optional<std::string> description)>;

    ApiRequestService(std::shared_ptr<IHttpRequestService> httpRequestService,
                      std::shared_ptr<Dialogs::IDialogService> dialogService,
                      std::shared_ptr<Orchestration::IRestartService> orchestrationService, EndpointSource endpoint);

    // Replaces the dialog service's error dialog (tests). Without either, or when the dialog is refused, the
    // step only waits a frame, so a failing request never spins within one frame.
    void SetErrorDialogPresenter(ErrorDialogPresenter presenter) { _showErrorDialog = std::move(presenter); }

    void Initialize() override;
    void Dispose() override;

    void SetToken(std::optional<std::string> token, std::optional<std::string> refreshToken);
    void InvalidateToken();
    bool IsTokenRefreshInProgress() const { return _tokenRefreshTask.has_value(); }
    const std::optional<std::string>& Token() const { return _token; }
    const std::optional<std::string>& RefreshTokenValue() const { return _refreshToken; }

    Platform::Tasks::Task<> SendApiTextAsync(std::string path, std::optional<std::string> jsonBody,
                                             Platform::Tasks::CancellationToken cancellationToken,
                                             HttpMethod httpRequestMethod, int retriesCount,
                                             ReplyReader readReply) override;

private:
    Platform::Tasks::CancellationTokenSource
    BuildRequestCancellationToken(const Platform::Tasks::CancellationToken& cancellationToken) const;
    void RefreshToken();
    Platform::Tasks::Task<> ShowErrorDialogAsync(std::optional<std::string> description);
    static Platform::Tasks::Task<> WaitForDialogAsync(std::shared_ptr<Dialogs::IDialogHandle> handle);

    // The coroutines below run in the service's scope.
    Platform::Tasks::Task<> SendApiRequestInternalAsync(std::string path, std::optional<std::string> jsonBody,
                                                        Platform::Tasks::CancellationTokenSource requestSource,
                                                        HttpMethod httpRequestMethod, int retriesCount,
                                                        ReplyReader readReply);
    // One send with the current token, the reply read; whatever fails on the way is its failure.
    Platform::Tasks::Task<> SendOnceAsync(std::string path, std::optional<std::string> jsonBody,
                                          HttpMethod httpRequestMethod, Platform::Tasks::CancellationToken token,
                                          ReplyReader readReply);
    Platform::Tasks::Task<> WaitForTokenRefreshAsync(Platform::Tasks::CancellationToken token);
    Platform::Tasks::Task<> RefreshTokenAsyncVoid();
    // The refresh request; an empty reply is a ReplyFormatException.
    Platform::Tasks::Task<RefreshTokenResponse> RequestTokenAsync(Platform::Tasks::CancellationToken token);

    Log _log;
    std::shared_ptr<IHttpRequestService> _httpRequestService;
    std::shared_ptr<Dialogs::IDialogService> _dialogService;
    std::shared_ptr<Orchestration::IRestartService> _orchestrationService;
    EndpointSource _endpoint;
    ErrorDialogPresenter _showErrorDialog;
    std::optional<std::string> _token;
    std::optional<std::string> _refreshToken;
    std::optional<Platform::Tasks::TaskCompletionSource<>> _tokenRefreshTask;
    Platform::Core::Subscription _lifetimeRegistration;
};

} // namespace Quillmoor::Fablegrove::Network
