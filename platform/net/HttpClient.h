#pragma once

#include "platform/core/Subscription.h"
#include "platform/net/Http.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <cstddef>
#include <map>
#include <memory>

namespace Platform::Net {

// Web requests over one libcurl multi handle, advanced once per frame on the main thread (the platform
// events phase of the engine that was current at construction). TLS certificates and host names are
// always verified and redirects are never followed: the game talks to known addresses only.
// Destroying the client abandons the requests still in flight, which tears down their waiters.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Completes with the answer or with a transport failure in the response; cancellation aborts the
    // transfer and ends the task with OperationCanceledException at once.
    Tasks::Task<HttpResponse> SendAsync(HttpRequest request, Tasks::CancellationToken cancellationToken = {});

    // Moves every transfer forward and completes the finished ones. Runs every frame by itself.
    void Pump();
    // Blocks up to `maxMilliseconds` until a transfer has something to do; for tests that drive frames
    // against a real server without sleeping blindly.
    void WaitForActivity(int maxMilliseconds);

    std::size_t InFlightCount() const noexcept { return _transfers.size(); }

private:
    struct Transfer;
    void Abort(void* easy);

    void* _multi = nullptr;
    std::map<void*, std::unique_ptr<Transfer>> _transfers;
    Core::Subscription _frameHook;
};

} // namespace Platform::Net
