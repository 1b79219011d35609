#pragma once

#include <cstddef>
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

// The largest reply body a request takes unless it says otherwise: a larger one ends the transfer as a
// failure (HttpError::TooLarge) instead of filling memory.
inline constexpr std::size_t DefaultMaxResponseBytes = 8 * 1024 * 1024;

// One request as it goes on the wire. The body is sent as given, also for GET.
struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    // Absolute http or https address.
    std::string url{};
    HttpHeaders headers{};
    std::string body{};
    // Limit of this one attempt, connection included.
    std::int64_t timeoutMilliseconds = 10000;
    std::size_t maxResponseBytes = DefaultMaxResponseBytes;
};

enum class HttpError {
    None,
    // Could not connect, the connection broke, TLS failed, or the address was refused.
    Transport,
    // The attempt ran out of time.
    Timeout,
    // The reply's body was larger than the request's maxResponseBytes; it was not read to its end.
    TooLarge,
};

struct HttpResponse {
    // 0 when no answer arrived.
    long status = 0;
    std::string body{};
    HttpHeaders headers{};
    HttpError error = HttpError::None;
    std::string errorMessage{};

    // An answer arrived and its status is 2xx. Redirects are not followed, so a 3xx (a captive portal, a
    // moved server) brought none of the data asked for and is a failure too.
    bool IsSuccess() const noexcept { return error == HttpError::None && status >= 200 && status < 300; }
    // A transport failure or a status other than 2xx.
    bool IsFailure() const noexcept { return !IsSuccess(); }
    // The value of the first header of that name, compared without regard to case; empty when absent.
    std::string Header(const std::string& name) const;
};

} // namespace Platform::Net
