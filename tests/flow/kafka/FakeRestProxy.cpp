/*
 * Answers posts to the two topic routes from inside the test process, on server threads, while the
 * test thread scripts answers and reads back what arrived. Each request first takes its answer
 * from the topic's script or the policy, then has its method, content type and body checked, and
 * is then delayed, failed, held or given offsets. One mutex guards the scripts, the policy, the
 * counters and the recorded posts, and it is not held while a handler sleeps.
 */
#include "tests/flow/kafka/FakeRestProxy.h"

#include <chrono>
#include <thread>

namespace Quillmoor::Fablegrove::Kafka::Testing {

using Reply = Platform::Testing::LoopbackHttpServer::Reply;

namespace {
constexpr const char* TopicsPrefix = "/topics/";
constexpr const char* ProxyContentType = "application/vnd.kafka.v2+json";

Reply Error(int status, const std::string& message) {
    // The code in the body is the HTTP status with two digits added: 422 gives 42201.
    nlohmann::ordered_json body{{"error_code", status * 100 + 1}, {"message", message}};
    return Reply{.status = status, .body = body.dump(), .contentType = ProxyContentType};
}
} // namespace

FakeRestProxy::FakeRestProxy() {
    for (const auto* topic : {"users", "events"}) {
        server.Route(std::string(TopicsPrefix) + topic, [this](const auto& request) { return Answer(request); });
    }
}

FakeRestProxy::~FakeRestProxy() {
    // A handler blocked in a hold would never return, so holds are released before the server
    // stops. Stopping here, in the destructor body, also matters because `server` is declared
    // first and so destroyed last: its handlers must be done before the mutex and the maps go
    // away.
    ReleaseHeld();
    server.Stop();
}

void FakeRestProxy::Script(const std::string& topic, std::vector<Response> responses) {
    std::lock_guard lock(_mutex);
    auto& script = _scripts[topic];
    for (auto& response : responses) {
        if (response.kind == Response::Kind::Hold) {
            // An earlier ReleaseHeld leaves the flag set, and a new hold would then pass straight
            // through.
            _releasing = false;
        }
        script.push_back(std::move(response));
    }
}

void FakeRestProxy::SetPolicy(std::function<Response()> policy) {
    std::lock_guard lock(_mutex);
    _policy = std::move(policy);
}

void FakeRestProxy::ReleaseHeld() {
    {
        std::lock_guard lock(_mutex);
        _releasing = true;
    }
    _released.notify_all();
}

std::vector<FakeRestProxy::Post> FakeRestProxy::Posts(const std::string& topic) const {
    std::lock_guard lock(_mutex);
    std::vector<Post> posts;
    for (const auto& post : _posts) {
        if (post.topic == topic) {
            posts.push_back(post);
        }
    }
    return posts;
}

std::size_t FakeRestProxy::WaitingCount() const {
    std::lock_guard lock(_mutex);
    return _waiting;
}

std::vector<nlohmann::ordered_json> FakeRestProxy::Stored(const std::string& topic) const {
    std::vector<nlohmann::ordered_json> stored;
    // Posts takes the lock and returns copies, so no lock is taken here; the mutex is not
    // recursive.
    for (const auto& post : Posts(topic)) {
        for (std::size_t i = 0; i < post.records.size(); ++i) {
            if (post.stored[i]) {
                stored.push_back(post.records[i]);
            }
        }
    }
    return stored;
}

Reply FakeRestProxy::Answer(const Platform::Testing::LoopbackHttpServer::Request& request) {
    Post post;
    post.topic = request.path.substr(std::string(TopicsPrefix).size());
    post.contentType = request.Header("content-type");

    Response response;
    {
        // The scripted answer is used up before the request is checked, so a refused post consumes
        // one too. The policy runs under the lock: it may keep state without its own locking, but
        // must not call back into this object.
        std::lock_guard lock(_mutex);
        auto& script = _scripts[post.topic];
        if (!script.empty()) {
            response = script.front();
            script.pop_front();
        } else if (_policy) {
            response = _policy();
        }
    }
    // Locks the mutex itself, so callers must not hold it. Padding `stored` with false keeps it as
    // long as `records`, which Stored relies on when it indexes both.
    auto record = [&](int status) {
        post.status = status;
        post.stored.resize(post.records.size(), false);
        std::lock_guard lock(_mutex);
        _posts.push_back(post);
    };

    if (request.method != "POST") {
        record(405);
        return Error(405, "HTTP 405 Method Not Allowed");
    }
    if (post.contentType != ContentType) {
        record(415);
        return Error(415, "HTTP 415 Unsupported Media Type");
    }
    // With exceptions off, a body that does not parse becomes a discarded value, fails the object
    // check and ends as a 422.
    const auto body = nlohmann::ordered_json::parse(request.body, nullptr, false);
    const bool wellFormed = body.is_object() && body.contains("records") && body["records"].is_array() &&
                            !body["records"].empty();
    if (wellFormed) {
        for (const auto& entry : body["records"]) {
            if (!entry.is_object() || !entry.contains("value")) {
                // One bad entry refuses the whole post, so the values collected so far are
                // dropped.
                post.records.clear();
                break;
            }
            post.records.push_back(entry["value"]);
        }
    }
    if (post.records.empty()) {
        record(422);
        return Error(422, "Unprocessable Entity: no records");
    }

    if (response.delayMilliseconds > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(response.delayMilliseconds));
    }
    switch (response.kind) {
    case Response::Kind::Fail:
        record(response.status);
        return Error(response.status, "Internal Server Error");
    case Response::Kind::Hang: {
        {
            std::lock_guard lock(_mutex);
            ++_waiting;
        }
        // A hanging post is recorded with status 0 and stays in the waiting count for good, unlike
        // a held one.
        record(0);
        return Reply{.fault = Platform::Testing::LoopbackHttpServer::Fault::Hang};
    }
    case Response::Kind::Hold: {
        std::unique_lock lock(_mutex);
        ++_waiting;
        // The wait gives up the lock, so the test can still count and release. A held post is
        // recorded only after its release; until then it shows in WaitingCount but not in Posts.
        _released.wait(lock, [this] { return _releasing; });
        --_waiting;
        break;
    }
    case Response::Kind::Offsets:
        break;
    }

    nlohmann::ordered_json offsets = nlohmann::ordered_json::array();
    {
        std::lock_guard lock(_mutex);
        auto& next = _nextOffset[post.topic];
        for (std::size_t i = 0; i < post.records.size(); ++i) {
            const auto error = response.recordErrors.find(i);
            if (error == response.recordErrors.end()) {
                // Only stored records use up an offset: if the middle one of three fails on a
                // fresh topic, the answers are 0, null, 1.
                offsets.push_back({{"partition", 0}, {"offset", next++}, {"error_code", nullptr}, {"error", nullptr}});
                post.stored.push_back(true);
            } else {
                offsets.push_back({{"partition", nullptr},
                                   {"offset", nullptr},
                                   {"error_code", error->second},
                                   {"error", "record not stored"}});
                post.stored.push_back(false);
            }
        }
        post.status = 200;
        // Recorded before the reply is returned, so a test can see the post while the client still
        // waits for its answer.
        _posts.push_back(post);
    }
    nlohmann::ordered_json answer{{"key_schema_id", nullptr}, {"value_schema_id", nullptr}, {"offsets", offsets}};
    return Reply{.status = 200, .body = answer.dump(), .contentType = ProxyContentType};
}

} // namespace Quillmoor::Fablegrove::Kafka::Testing
