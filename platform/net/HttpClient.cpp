/*
 * Runs HTTP requests on one libcurl multi handle driven by the engine's frame handler, so sending
 * returns a task without waiting for the network. A started request stays in _transfers under its
 * easy handle until it finishes in the pump, is cancelled, or the client is destroyed. While it is
 * there, libcurl holds raw pointers into it. Whoever takes it out detaches the easy handle from
 * the multi handle before freeing it. The pump and cancellation complete the task last, because
 * waiters may call back into the client.
 */
#include "platform/net/HttpClient.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cctype>
#include <curl/curl.h>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace Platform::Net {

std::string HttpResponse::Header(const std::string& name) const {
    auto equal = [](const std::string& a, const std::string& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   // The casts matter: std::tolower is undefined for negative values, which a
                   // plain char above 127 may be.
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    };
    for (const auto& [key, value] : headers) {
        if (equal(key, name)) {
            return value;
        }
    }
    return {};
}

namespace {
// The body as it arrives, up to the request's limit; a reply beyond it stops the transfer (curl then
// reports a write error, which the pump turns into HttpError::TooLarge).
struct BodySink {
    std::string* body;
    std::size_t limit;
    bool overflowed = false;
};

} // namespace

// Everything one request needs while libcurl works on it. Curl is given the addresses of the sink,
// headers, body and error buffer, so the object lives behind a unique_ptr and keeps its address
// when ownership moves. The destructor also cleans up a request that failed halfway through its
// setup.
struct HttpClient::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpRequest request;
    HttpResponse response;
    Tasks::TaskCompletionSource<HttpResponse> completion;
    BodySink sink{};
    Core::Subscription cancelRegistration;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) {
            curl_easy_cleanup(easy);
        }
        if (headers) {
            curl_slist_free_all(headers);
        }
    }
};

namespace {

// If initialisation throws, call_once leaves the flag unset, so the next client tries again.
void EnsureGlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            throw std::runtime_error("libcurl could not be initialised");
        }
    });
}

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    const auto bytes = size * count;
    // Compares against the room left, and the min keeps that subtraction from wrapping below zero.
    // With a limit of 100 and 90 bytes stored, 10 more fit, while a chunk of 11 is refused whole.
    if (bytes > sink->limit - std::min(sink->limit, sink->body->size())) {
        sink->overflowed = true;
        // Any count other than the one offered makes curl abort the transfer; the flag tells this
        // case from other write errors.
        return 0;
    }
    sink->body->append(data, bytes);
    return bytes;
}

std::size_t WriteHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* headers = static_cast<HttpHeaders*>(user);
    std::string line(data, size * count);
    // A new status line starts the headers of another answer (an interim 100 Continue).
    if (line.rfind("HTTP/", 0) == 0) {
        headers->clear();
        return size * count;
    }
    auto colon = line.find(':');
    if (colon != std::string::npos) {
        auto trim = [](std::string text) {
            auto first = text.find_first_not_of(" \t\r\n");
            auto last = text.find_last_not_of(" \t\r\n");
            return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
        };
        headers->emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    }
    return size * count;
}

void Check(CURLcode code) {
    if (code != CURLE_OK) {
        throw std::runtime_error(std::string("libcurl option refused: ") + curl_easy_strerror(code));
    }
}

} // namespace

HttpClient::HttpClient() {
    EnsureGlobalInit();
    _multi = curl_multi_init();
    if (!_multi) {
        throw std::runtime_error("libcurl multi handle could not be created");
    }
    auto* engine = Engine::Engine::Current();
    if (!engine) {
        // The destructor does not run when a constructor throws, so the multi handle has to be
        // released here.
        curl_multi_cleanup(static_cast<CURLM*>(_multi));
        throw Core::InvalidOperationException("HttpClient needs a running engine");
    }
    _frameHook = engine->AddPhaseHandler(Engine::FramePhase::PlatformEvents, [this] { Pump(); });
}

HttpClient::~HttpClient() {
    // Goes first so that no frame can pump a client that is being taken apart.
    _frameHook.Dispose();
    auto* multi = static_cast<CURLM*>(_multi);
    // Waiters of abandoned requests are torn down when their completion sources go.
    auto transfers = std::move(_transfers);
    for (auto& [easy, transfer] : transfers) {
        // The registered callback captures this client, so it must be gone before the client is.
        transfer->cancelRegistration.Dispose();
        curl_multi_remove_handle(multi, transfer->easy);
    }
    transfers.clear();
    curl_multi_cleanup(multi);
}

// Setup errors are thrown straight to the caller rather than through the task; the unique_ptr then
// frees whatever was already created. A token that is already cancelled yields a cancelled task
// without touching curl.
Tasks::Task<HttpResponse> HttpClient::SendAsync(HttpRequest request, Tasks::CancellationToken cancellationToken) {
    if (cancellationToken.IsCancellationRequested()) {
        return Tasks::Task<HttpResponse>::FromCanceled();
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    CURL* easy = curl_easy_init();
    if (!easy) {
        throw std::runtime_error("libcurl easy handle could not be created");
    }
    transfer->easy = easy;
    const auto& req = transfer->request;

    Check(curl_easy_setopt(easy, CURLOPT_URL, req.url.c_str()));
    Check(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"));
    Check(curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L));
    Check(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L));
    Check(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L));
    Check(curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
    // Zero would mean no time limit to curl, so zero and negative values become 1 ms.
    Check(curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                           static_cast<long>(std::max<std::int64_t>(1, req.timeoutMilliseconds))));
    Check(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer));
    Check(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody));
    transfer->sink = BodySink{&transfer->response.body, req.maxResponseBytes};
    Check(curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->sink));
    Check(curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WriteHeader));
    Check(curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer->response.headers));

    const bool carriesBody =
        req.method == HttpMethod::Post || req.method == HttpMethod::Put || req.method == HttpMethod::Patch;
    if (req.method == HttpMethod::Head) {
        Check(curl_easy_setopt(easy, CURLOPT_NOBODY, 1L));
    } else if (!req.body.empty() || carriesBody) {
        // An empty body still says so (Content-Length: 0); servers wait for one on these methods.
        Check(curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.body.size())));
        // Curl does not copy this buffer; it stays valid because the request lives in the
        // transfer. The option also switches the method to POST, hence the override below for
        // other methods, including a GET with a body.
        Check(curl_easy_setopt(easy, CURLOPT_POSTFIELDS, req.body.data()));
        if (req.method != HttpMethod::Post) {
            Check(curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, WireName(req.method)));
        }
    } else if (req.method != HttpMethod::Get) {
        Check(curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, WireName(req.method)));
    }

    for (const auto& [name, value] : req.headers) {
        // "Name:" alone would remove the header; "Name;" sends it empty.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        transfer->headers = curl_slist_append(transfer->headers, line.c_str());
    }
    // No interim 100 Continue round trip for larger bodies.
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    // The list is not copied either, so it is freed only after the easy handle, in the transfer's
    // destructor.
    Check(curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers));

    if (curl_multi_add_handle(static_cast<CURLM*>(_multi), easy) != CURLM_OK) {
        throw std::runtime_error("libcurl refused the transfer");
    }
    auto task = transfer->completion.Task();
    auto* raw = transfer.get();
    _transfers.emplace(easy, std::move(transfer));
    if (cancellationToken.CanBeCanceled()) {
        // Registered once the transfer is in the map, where Abort looks it up. The callback
        // captures the handle as a key, not the transfer, so a late call finds nothing and
        // returns.
        raw->cancelRegistration = cancellationToken.Register([this, easy] { Abort(easy); });
    }
    return task;
}

void HttpClient::Abort(void* easy) {
    auto it = _transfers.find(easy);
    if (it == _transfers.end()) {
        return;
    }
    auto transfer = std::move(it->second);
    _transfers.erase(it);
    curl_multi_remove_handle(static_cast<CURLM*>(_multi), transfer->easy);
    // Runs inside the cancellation callback; the registration must not be disposed from within itself.
    transfer->cancelRegistration.Detach();
    // The copy completes the same task after the transfer is gone, so curl's resources are already
    // released when waiters resume.
    auto completion = transfer->completion;
    transfer.reset();
    completion.SetCanceled();
}

void HttpClient::Pump() {
    auto* multi = static_cast<CURLM*>(_multi);
    if (_transfers.empty()) {
        return;
    }
    int running = 0;
    // Moves all transfers forward as far as they can go without blocking.
    curl_multi_perform(multi, &running);
    std::vector<std::pair<std::unique_ptr<Transfer>, CURLcode>> finished;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        auto it = _transfers.find(message->easy_handle);
        if (it == _transfers.end()) {
            continue;
        }
        // The result is copied out now because curl's message does not outlive removal of the
        // handle. Taking the entry out of the map also means a cancellation from here on no longer
        // affects it.
        finished.emplace_back(std::move(it->second), message->data.result);
        _transfers.erase(it);
    }
    // Completed only after the loop: waiters resume inline and may start new requests.
    for (auto& [transfer, result] : finished) {
        curl_multi_remove_handle(multi, transfer->easy);
        transfer->cancelRegistration.Dispose();
        auto response = std::move(transfer->response);
        if (result == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
            response.status = status;
        } else if (transfer->sink.overflowed) {
            // The status line came before the body, so the real status is still reported; only the
            // partial body is dropped.
            curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &response.status);
            response.body.clear();
            response.error = HttpError::TooLarge;
            response.errorMessage = "The reply is larger than " + std::to_string(transfer->request.maxResponseBytes) +
                                    " bytes; it was not read";
        } else {
            response.status = 0;
            response.error = result == CURLE_OPERATION_TIMEDOUT ? HttpError::Timeout : HttpError::Transport;
            // Curl's detailed text is preferred, with the generic description of the code when the
            // buffer was left empty.
            response.errorMessage =
                transfer->errorBuffer[0] != '\0' ? transfer->errorBuffer : curl_easy_strerror(result);
        }
        auto completion = transfer->completion;
        transfer.reset();
        completion.SetResult(std::move(response));
    }
}

// Blocks until a socket is ready or the time is up, but advances no transfer itself; that takes
// the next Pump. With nothing in flight it returns at once instead of sleeping.
void HttpClient::WaitForActivity(int maxMilliseconds) {
    if (_transfers.empty() || maxMilliseconds <= 0) {
        return;
    }
    int ready = 0;
    curl_multi_poll(static_cast<CURLM*>(_multi), nullptr, 0, maxMilliseconds, &ready);
}

} // namespace Platform::Net
