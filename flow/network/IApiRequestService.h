#pragma once

#include "flow/network/IHttpRequestService.h"
#include "flow/network/NetworkExceptions.h"
#include "framework/common/extensions/Retries.h"
#include "platform/json/Json.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace Quillmoor::Fablegrove::Network {

// The game-server client. `path` is relative to the server's base address; ids from outside that go into
// a path are encoded with EncodeId first. `retriesCount`: Common::UnlimitedRetries (any negative) sends
// again after every failure and its dialog without limit; n >= 0 hands the failure of send n + 1 to the
// caller after its dialog.
class IApiRequestService {
public:
    virtual ~IApiRequestService() = default;

    // The reply as a TResponse, none for an empty reply.
    template <class TResponse>
    Platform::Tasks::Task<std::optional<TResponse>>
    SendApiRequestAsync(std::string path, Platform::Tasks::CancellationToken cancellationToken = {},
                        HttpMethod httpRequestMethod = HttpMethod::Get, int retriesCount = Common::UnlimitedRetries) {
        return SendTypedAsync<TResponse, EmptyReply::IsNone>(
            std::move(path), std::nullopt, std::move(cancellationToken), httpRequestMethod, retriesCount);
    }

    template <class TRequest, class TResponse>
    Platform::Tasks::Task<std::optional<TResponse>>
    SendApiRequestAsync(std::string path, const TRequest& request,
                        Platform::Tasks::CancellationToken cancellationToken = {},
                        HttpMethod httpRequestMethod = HttpMethod::Post, int retriesCount = Common::UnlimitedRetries) {
        return SendTypedAsync<TResponse, EmptyReply::IsNone>(std::move(path), Platform::Json::Serialize(request),
                                                             std::move(cancellationToken), httpRequestMethod,
                                                             retriesCount);
    }

    // For resources whose every reply carries a TResponse: an empty reply counts as a failed send (its
    // dialog, then sent again), so the caller never sees a record the server did not send.
    template <class TResponse>
    Platform::Tasks::Task<TResponse>
    SendApiRequestWithReplyAsync(std::string path, Platform::Tasks::CancellationToken cancellationToken = {},
                                 HttpMethod httpRequestMethod = HttpMethod::Get,
                                 int retriesCount = Common::UnlimitedRetries) {
        return SendTypedAsync<TResponse, EmptyReply::IsFailure>(
            std::move(path), std::nullopt, std::move(cancellationToken), httpRequestMethod, retriesCount);
    }

    template <class TRequest, class TResponse>
    Platform::Tasks::Task<TResponse>
    SendApiRequestWithReplyAsync(std::string path, const TRequest& request,
                                 Platform::Tasks::CancellationToken cancellationToken = {},
                                 HttpMethod httpRequestMethod = HttpMethod::Post,
                                 int retriesCount = Common::UnlimitedRetries) {
        return SendTypedAsync<TResponse, EmptyReply::IsFailure>(std::move(path), Platform::Json::Serialize(request),
                                                                std::move(cancellationToken), httpRequestMethod,
                                                                retriesCount);
    }

    // Reads one reply's text; throws when it cannot be read, which counts as a failed send.
    using ReplyReader = std::function<void(const std::optional<std::string>& text)>;

    virtual Platform::Tasks::Task<> SendApiTextAsync(std::string path, std::optional<std::string> jsonBody,
                                                     Platform::Tasks::CancellationToken cancellationToken,
                                                     HttpMethod httpRequestMethod, int retriesCount,
                                                     ReplyReader readReply) = 0;

    // An id from outside as one path segment: "books/" + EncodeId(id) can never leave "books/".
    static std::string EncodeId(std::string_view id);

private:
    enum class EmptyReply { IsNone, IsFailure };

    template <class T, EmptyReply Empty>
    using TypedReply = std::conditional_t<Empty == EmptyReply::IsNone, std::optional<T>, T>;

    // The reply text is read inside the send, so a reply that cannot be read is retried like any failure.
    template <class T, EmptyReply Empty>
    Platform::Tasks::Task<TypedReply<T, Empty>> SendTypedAsync(std::string path, std::optional<std::string> jsonBody,
                                                               Platform::Tasks::CancellationToken cancellationToken,
                                                               HttpMethod httpRequestMethod, int retriesCount) {
        auto reply = std::make_shared<std::optional<T>>();
        ReplyReader readReply = [reply](const std::optional<std::string>& text) {
            if constexpr (Empty == EmptyReply::IsFailure) {
                if (!text) {
                    throw ReplyFormatException("The reply is empty");
                }
            }
            *reply = IHttpRequestService::ReadReply<T>(text);
        };
        return Collect<T, Empty>(SendApiTextAsync(std::move(path), std::move(jsonBody), std::move(cancellationToken),
                                                  httpRequestMethod, retriesCount, std::move(readReply)),
                                 std::move(reply));
    }

    template <class T, EmptyReply Empty>
    static Platform::Tasks::Task<TypedReply<T, Empty>> Collect(Platform::Tasks::Task<> send,
                                                               std::shared_ptr<std::optional<T>> reply) {
        co_await send;
        if constexpr (Empty == EmptyReply::IsNone) {
            co_return std::move(*reply);
        } else {
            co_return std::move(**reply);
        }
    }
};

} // namespace Quillmoor::Fablegrove::Network
