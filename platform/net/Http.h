#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Platform::Net {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

enum class HttpMethod { Get, Head, Post, Put, Patch, Delete };

// The method as the request line spells it: "GET", "HEAD", "POST", "PUT", "PATCH", "DELETE".
constexpr const char* WireName(HttpMethod method) noexcept {
    switch (method) {
    case HttpMethod::Get:
        return "GET";
    case HttpMethod::Head:
        return "HEAD";
    case HttpMethod::Post:
        return "POST";
    case HttpMethod::Put:
        return "PUT";
    case HttpMethod::Patch:
        return "PATCH";
    case HttpMethod::Delete:
        return "DELETE";
    }
    return "GET";
}

// One request as it goes on the wire. The body is sent as given, also for GET.
struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    // Absolute http or https address.
    std::string url{};
    HttpHeaders headers{};
    std::string body{};
    // Limit of this one attempt, connection included.
    std::int64_t timeoutMilliseconds = 10000;
};

enum class HttpError {
    None,
    // Could not connect, the connection broke, TLS failed, or the address was refused.
    Transport,
    // The attempt ran out of time.
    Timeout,
};

struct HttpResponse {
    // 0 when no answer arrived.
    long status = 0;
    std::string body{};
    HttpHeaders headers{};
    HttpError error = HttpError::None;
    std::string errorMessage{};

    // An answer arrived and its status is below 400.
    bool IsSuccess() const noexcept { return error == HttpError::None && status > 0 && status < 400; }
    // Either a transport failure or an HTTP status of 400 or more.
    bool IsFailure() const noexcept { return !IsSuccess(); }
    // The value of the first header of that name, compared without regard to case; empty when absent.
    std::string Header(const std::string& name) const;
};

} // namespace Platform::Net
