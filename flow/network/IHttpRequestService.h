#pragma once

#include "flow/network/NetworkExceptions.h"
#include "framework/logging/Log.h"
#include "platform/json/Json.h"
#include "platform/net/Http.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <exception>
#include <optional>
#include <string>

namespace Quillmoor::Fablegrove::Network {

using Platform::Net::HttpMethod;

// JSON over HTTP to absolute addresses, with the transport retries. Replies come back as records, or
// none for an empty reply; a reply that cannot be read as the record fails with ReplyFormatException.
// The typed operations are templates over the text operations, which implementations provide.
class IHttpRequestService {
public:
    virtual ~IHttpRequestService() = default;

    // A plain GET with the 10-second attempt limit and no extra headers.
    template <class T>
    Platform::Tasks::Task<std::optional<T>>
    GetJsonRequestAsync(std::string uri, Platform::Tasks::CancellationToken cancellationToken = {}) {
        return ReadAsync<T>(GetJsonTextAsync(std::move(uri), 10, std::move(cancellationToken)), RequestLog());
    }

    // A request without a body.
    template <class TResponse>
    Platform::Tasks::Task<std::optional<TResponse>>
    SendApiRequestAsync(std::string uri, HttpMethod httpRequestMethod = HttpMethod::Get,
                        std::optional<std::string> token = {},
                        Platform::Tasks::CancellationToken cancellationToken = {}) {
        return ReadAsync<TResponse>(SendApiTextAsync(std::move(uri), httpRequestMethod, std::nullopt, std::move(token),
                                                     std::move(cancellationToken)),
                                    RequestLog());
    }

    // A request whose body is `request` written as JSON (once per call; every attempt sends those bytes).
    template <class TRequest, class TResponse>
    Platform::Tasks::Task<std::optional<TResponse>>
    SendApiRequestAsync(std::string uri, const TRequest& request, HttpMethod httpRequestMethod = HttpMethod::Post,
                        std::optional<std::string> token = {},
                        Platform::Tasks::CancellationToken cancellationToken = {}) {
        return ReadAsync<TResponse>(SendApiTextAsync(std::move(uri), httpRequestMethod,
                                                     Platform::Json::Serialize(request), std::move(token),
                                                     std::move(cancellationToken)),
                                    RequestLog());
    }

    // The reply text, none when it is empty.
    virtual Platform::Tasks::Task<std::optional<std::string>>
    GetJsonTextAsync(std::string uri, int timeoutSeconds, Platform::Tasks::CancellationToken cancellationToken) = 0;
    virtual Platform::Tasks::Task<std::optional<std::string>>
    SendApiTextAsync(std::string uri, HttpMethod httpRequestMethod, std::optional<std::string> jsonBody,
                     std::optional<std::string> token, Platform::Tasks::CancellationToken cancellationToken) = 0;

    // Reads reply text as T: none stays none, text that is not a T is a ReplyFormatException.
    template <class T>
    static std::optional<T> ReadReply(const std::optional<std::string>& text) {
        if (!text) {
            return std::nullopt;
        }
        try {
            return Platform::Json::Deserialize<T>(*text);
        } catch (...) {
            std::throw_with_nested(ReplyFormatException("The reply cannot be read"));
        }
    }

protected:
    virtual Log RequestLog() const = 0;

private:
    template <class T>
    static Platform::Tasks::Task<std::optional<T>> ReadAsync(Platform::Tasks::Task<std::optional<std::string>> send,
                                                             Log log) {
        auto text = co_await send;
        std::exception_ptr failure;
        try {
            co_return ReadReply<T>(text);
        } catch (...) {
            failure = std::current_exception();
        }
        log.Exception(failure);
        std::rethrow_exception(failure);
    }
};

} // namespace Quillmoor::Fablegrove::Network
