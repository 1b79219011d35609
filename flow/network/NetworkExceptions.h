#pragma once

#include "platform/net/Http.h"

#include <stdexcept>
#include <string>

namespace Quillmoor::Fablegrove::Network {

// Raised before any request is made while the device reports no network.
class NoInternetAccessException : public std::runtime_error {
public:
    NoInternetAccessException() : std::runtime_error("No internet access") {}
};

// A failed web request: a transport failure or time-out (status 0), a reply too large to take, or an answer
// other than 2xx.
class WebRequestException : public std::runtime_error {
public:
    WebRequestException(std::string url, long status, Platform::Net::HttpError error, const std::string& detail)
        : std::runtime_error(Describe(url, status, detail)), _url(std::move(url)), _status(status), _error(error) {}

    const std::string& Url() const noexcept { return _url; }
    long Status() const noexcept { return _status; }
    Platform::Net::HttpError Error() const noexcept { return _error; }

private:
    static std::string Describe(const std::string& url, long status, const std::string& detail) {
        const bool redirect = status >= 300 && status < 400;
        const std::string reason = !detail.empty() ? detail : redirect ? "redirects are not followed" : "";
        return "Request to " + url + " failed" + (status > 0 ? " with status " + std::to_string(status) : "") +
               (reason.empty() ? "" : ": " + reason);
    }
    std::string _url;
    long _status;
    Platform::Net::HttpError _error;
};

// A reply that arrived but cannot be read as the expected record.
class ReplyFormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// True when `error` is a failed web request answered with that status.
bool IsWebRequestStatus(const std::exception_ptr& error, long status);

} // namespace Quillmoor::Fablegrove::Network
