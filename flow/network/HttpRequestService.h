/*
 * Declares the HTTP transport behind IHttpRequestService. The interface's typed templates write a
 * request as JSON, call one of the two text overrides here, and read the returned text back into a
 * record. So this class deals only in text, and hands its log to the templates for replies they
 * cannot read. The container must supply the serializer, while the client is optional.
 */
#pragma once

#include "flow/network/IHttpRequestService.h"
#include "framework/common/storage/IJsonSerializer.h"
#include "platform/di/Types.h"
#include "platform/net/HttpClient.h"
#include "platform/tasks/TaskScope.h"

#include <memory>

namespace Quillmoor::Fablegrove::Network {

class HttpRequestService final : public IHttpRequestService {
public:
    using Interfaces = Platform::Di::Types<IHttpRequestService>;
    using Inject = Platform::Di::Types<Common::IJsonSerializer, Platform::Di::Optional<Platform::Net::HttpClient>>;

    // Default for CreateApiWebRequest only: the typed GET in IHttpRequestService passes its own
    // literal 10, so a change here does not reach it.
    static constexpr int RequestTimeout = 10;
    static constexpr int MaxRetriesCount = 5;
    static constexpr int MinDelayMilliseconds = 1000;
    static constexpr int MaxDelayMilliseconds = 10000;
    static constexpr float ExpFactor = 1.5f;
    static constexpr int Jitter = 200;
    static constexpr const char* ApplicationJson = "application/json; charset=utf-8";

    // Without a client of its own it makes one on the current engine.
    HttpRequestService(std::shared_ptr<Common::IJsonSerializer> jsonSerializer,
                       std::shared_ptr<Platform::Net::HttpClient> httpClient = nullptr);

    // The attempt limit comes from the caller here, whereas SendApiTextAsync has no such
    // parameter.
    Platform::Tasks::Task<std::optional<std::string>>
    GetJsonTextAsync(std::string uri, int timeoutSeconds,
                     Platform::Tasks::CancellationToken cancellationToken) override;
    Platform::Tasks::Task<std::optional<std::string>>
    SendApiTextAsync(std::string uri, HttpMethod httpRequestMethod, std::optional<std::string> jsonBody,
                     std::optional<std::string> token, Platform::Tasks::CancellationToken cancellationToken) override;

    // Static, so a request can be built without a service; leaving out `data` makes one without a
    // body.
    static Platform::Net::HttpRequest
    CreateApiWebRequest(std::string uri, HttpMethod httpMethod, std::optional<std::string> data = std::nullopt,
                        std::string contentType = ApplicationJson, std::string accept = ApplicationJson,
                        std::optional<std::string> token = std::nullopt, int timeout = RequestTimeout);

protected:
    // ReadAsync receives this log by value before it first waits, so reporting an unreadable reply
    // needs no access to the service.
    Log RequestLog() const override { return _log; }

private:
    // Runs in the service's scope.
    Platform::Tasks::Task<std::optional<std::string>>
    SendWebRequestInternalAsync(Platform::Net::HttpRequest request, Platform::Tasks::CancellationToken cancellationToken);

    Log _log;
    std::shared_ptr<Common::IJsonSerializer> _jsonSerializer;
    std::shared_ptr<Platform::Net::HttpClient> _httpClient;
    // Last: the client's transfers hold the requests' frames, which go before the client does.
    Platform::Tasks::TaskScope _scope;
};

} // namespace Quillmoor::Fablegrove::Network
