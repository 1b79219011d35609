/*
 * Turns requests into platform transfers and repeats those that the server or the network fails.
 * The text methods log the request, build an HttpRequest and start SendWebRequestInternalAsync,
 * which makes the attempts one after another with a delay between them. It returns the body or
 * throws the failure that ended the attempts, so callers see one result however many transfers
 * were made.
 */
#include "flow/network/HttpRequestService.h"

#include "flow/network/LogMasking.h"
#include "framework/common/extensions/ExpBackoffTools.h"
#include "framework/common/extensions/WebRequestExtensions.h"
#include "framework/logging/LogManager.h"
#include "platform/core/Exceptions.h"
#include "platform/net/Reachability.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/Waits.h"

namespace Quillmoor::Fablegrove::Network {

using Platform::Net::HttpRequest;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Outcome;
using Platform::Tasks::Task;

// Without a client the service creates its own.
HttpRequestService::HttpRequestService(std::shared_ptr<Common::IJsonSerializer> jsonSerializer,
                                       std::shared_ptr<Platform::Net::HttpClient> httpClient)
    : _log(LogManager::GetLogger(LogChannels::Network)), _jsonSerializer(std::move(jsonSerializer)),
      _httpClient(httpClient ? std::move(httpClient) : std::make_shared<Platform::Net::HttpClient>()) {}

HttpRequest HttpRequestService::CreateApiWebRequest(std::string uri, HttpMethod httpMethod,
                                                    std::optional<std::string> data, std::string contentType,
                                                    std::string accept, std::optional<std::string> token, int timeout) {
    HttpRequest request;
    request.url = std::move(uri);
    request.method = httpMethod;
    if (data) {
        request.body = std::move(*data);
    }
    // Set also without a body: the server reads them on every call.
    Common::WebRequestExtensions::SetContentTypeHeader(request, std::move(contentType));
    request.headers.emplace_back("accept", std::move(accept));
    // An absent or empty token leaves the header out instead of sending "Bearer " with nothing
    // after it.
    if (token && !token->empty()) {
        request.headers.emplace_back("Authorization", "Bearer " + *token);
    }
    // Widened before the multiplication: 3000000 seconds give 3000000000 milliseconds, more than a
    // 32-bit int holds.
    request.timeoutMilliseconds = static_cast<std::int64_t>(timeout) * 1000;
    return request;
}

Task<std::optional<std::string>> HttpRequestService::GetJsonTextAsync(std::string uri, int timeoutSeconds,
                                                                      CancellationToken cancellationToken) {
    _log.Info("Get json from " + uri);
    HttpRequest request;
    // The method stays at HttpRequest's default and no headers are added here, so the player's
    // token is not sent to this address.
    request.url = std::move(uri);
    request.timeoutMilliseconds = static_cast<std::int64_t>(timeoutSeconds) * 1000;
    return _scope.Start(&HttpRequestService::SendWebRequestInternalAsync, this, std::move(request),
                        std::move(cancellationToken));
}

Task<std::optional<std::string>> HttpRequestService::SendApiTextAsync(std::string uri, HttpMethod httpRequestMethod,
                                                                      std::optional<std::string> jsonBody,
                                                                      std::optional<std::string> token,
                                                                      CancellationToken cancellationToken) {
    // The Authorization header is never logged; bodies only with their secrets masked.
    if (jsonBody) {
        _log.Info("Request to " + uri + "\n" + MaskBodyForLog(*jsonBody));
    } else {
        _log.Info("Request to " + uri);
    }
    // Moves from uri and jsonBody, so the log lines above must come first.
    auto request = CreateApiWebRequest(std::move(uri), httpRequestMethod, std::move(jsonBody), ApplicationJson,
                                       ApplicationJson, std::move(token), RequestTimeout);
    return _scope.Start(&HttpRequestService::SendWebRequestInternalAsync, this, std::move(request),
                        std::move(cancellationToken));
}

Task<std::optional<std::string>> HttpRequestService::SendWebRequestInternalAsync(HttpRequest request,
                                                                                 CancellationToken cancellationToken) {
    // Counts failed responses only; the other failures leave the loop at once.
    int attempts = 0;
    int delay = MinDelayMilliseconds;
    while (true) {
        std::exception_ptr failure;
        bool webRequestFailed = false;
        // Asked before every attempt, so a connection lost between two attempts ends the request
        // with NoInternetAccessException instead of another transfer.
        if (Platform::Net::InternetReachability() == Platform::Net::NetworkReachability::NotReachable) {
            failure = std::make_exception_ptr(NoInternetAccessException());
        } else {
            // Each attempt is a fresh transfer with the same method, address, headers and body; a transfer
            // that cannot even start fails the attempt like one that fails on the way.
            auto sent = co_await Outcome(
                Platform::Tasks::Try(&Platform::Net::HttpClient::SendAsync, _httpClient, request, cancellationToken));
            if (sent.Error()) {
                failure = sent.Error();
            } else if (auto& response = sent.Value(); response.IsFailure()) {
                // Set only when a transfer ran and came back as a failure; this is the one kind
                // that may be repeated.
                webRequestFailed = true;
                failure = std::make_exception_ptr(
                    WebRequestException(request.url, response.status, response.error, response.errorMessage));
            } else {
                _log.Info("Response from: " + request.url + "\n" + MaskBodyForLog(response.body));
                // An empty body becomes nullopt, so a result that is present has at least one
                // character.
                if (response.body.empty()) {
                    co_return std::nullopt;
                }
                co_return std::move(response.body);
            }
        }
        // Tested before the logging below, so a cancelled request is not recorded as an error.
        if (Platform::Core::IsCancellation(failure)) {
            std::rethrow_exception(failure);
        }
        _log.Exception(failure);
        // No connection and a transfer that threw are not repeated. Neither is a 401, as the same
        // token would be sent again; ApiRequestService answers it with a token refresh.
        if (!webRequestFailed || IsWebRequestStatus(failure, 401)) {
            std::rethrow_exception(failure);
        }
        // The limit includes the first attempt: a limit of 3 would mean three transfers with two
        // delays, the third failure being thrown.
        if (++attempts >= MaxRetriesCount) {
            std::rethrow_exception(failure);
        }
        // Waits in real time rather than game time, so a paused game does not hold up the retry.
        // Cancelling during the wait ends the request.
        co_await Platform::Tasks::Delay(delay, Platform::Tasks::DelayType::Realtime, cancellationToken);
        // The first wait is MinDelayMilliseconds; each later one is worked out from the one
        // before, with the maximum passed along as its bound.
        delay = Common::ExpBackoffTools::NextDelay(delay, MaxDelayMilliseconds, ExpFactor, Jitter);
    }
}

} // namespace Quillmoor::Fablegrove::Network
