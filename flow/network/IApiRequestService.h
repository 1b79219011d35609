#pragma once

#include "flow/network/IHttpRequestService.h"
#include "platform/json/Json.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Quillmoor::Fablegrove::Network {

// The game-server client. `path` is relative to the server's base address; ids from outside that go into
// a path are encoded with EncodeId first. `retriesCount`: negative sends again after every failure and
// its dialog without limit; n >= 0 hands the failure of send n + 1 to the caller after its dialog.
class IApiRequestService {
public:
    virtual ~IApiRequestService() = default;

    template <class TResponse>
    Platform::Tasks::Task<std::optional<TResponse>>
    SendApiRequestAsync(std::string path, Platform::Tasks::CancellationToken cancellationToken = {},
                        std::string httpRequestMethod = "GET", int retriesCount = -1) {
        auto reply = std::make_shared<std::optional<TResponse>>();
        return Collect<TResponse>(SendApiTextAsync(std::move(path), std::nullopt, std::move(cancellationToken),
                                                   std::move(httpRequestMethod), retriesCount,
                                                   Reader<TResponse>(reply)),
                                  reply);
    }

    template <class TRequest, class TResponse>
    Platform::Tasks::Task<std::optional<TResponse>>
    SendApiRequestAsync(std::string path, const TRequest& request,
                        Platform::Tasks::CancellationToken cancellationToken = {},
                        std::string httpRequestMethod = "POST", int retriesCount = -1) {
        auto reply = std::make_shared<std::optional<TResponse>>();
        return Collect<TResponse>(SendApiTextAsync(std::move(path), Platform::Json::Serialize(request),
                                                   std::move(cancellationToken), std::move(httpRequestMethod),
                                                   retriesCount, Reader<TResponse>(reply)),
                                  reply);
    }

    // Reads one reply's text; throws when it cannot be read, which counts as a failed send.
    using ReplyReader = std::function<void(const std::optional<std::string>& text)>;

    virtual Platform::Tasks::Task<> SendApiTextAsync(std::string path, std::optional<std::string> jsonBody,
                                                     Platform::Tasks::CancellationToken cancellationToken,
                                                     std::string httpRequestMethod, int retriesCount,
                                                     ReplyReader readReply) = 0;

    // An id from outside as one path segment: "books/" + EncodeId(id) can never leave "books/".
    static std::string EncodeId(std::string_view id);

private:
    template <class T>
    static ReplyReader Reader(std::shared_ptr<std::optional<T>> reply) {
        return [reply](const std::optional<std::string>& text) { *reply = IHttpRequestService::ReadReply<T>(text); };
    }
    template <class T>
    static Platform::Tasks::Task<std::optional<T>> Collect(Platform::Tasks::Task<> send,
                                                           std::shared_ptr<std::optional<T>> reply) {
        co_await send;
        co_return std::move(*reply);
    }
};

} // namespace Quillmoor::Fablegrove::Network
