#pragma once

#include "tests/support/LoopbackHttpServer.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Kafka::Testing {

// The event stream's REST proxy on a loopback port, for the tests and the crash test: topics under
// "/topics/", posts in the JSON embedded format. A post with another content type is refused with 415 and a
// body that is not a list of records with 422, as the proxy does; an accepted post is answered with an
// offset per record. Answers can be scripted per topic: a failure status, a hang (no answer until the
// proxy stops), a hold (answered when the test releases it) or errors for single records.
class FakeRestProxy {
public:
    static constexpr const char* ContentType = "application/vnd.kafka.json.v2+json";

    struct Response {
        enum class Kind { Offsets, Fail, Hang, Hold };
        Kind kind = Kind::Offsets;
        int status = 500;
        // Record index to the error code the proxy reports for it (the others get offsets).
        std::map<std::size_t, int> recordErrors{};
        int delayMilliseconds = 0;
    };

    struct Post {
        std::string topic;
        std::string contentType;
        // The "value" of every record, in order; empty when the body was refused.
        std::vector<nlohmann::ordered_json> records;
        // Per record: the proxy answered with an offset for it.
        std::vector<bool> stored;
        int status = 0;
    };

    FakeRestProxy();
    ~FakeRestProxy();
    FakeRestProxy(const FakeRestProxy&) = delete;
    FakeRestProxy& operator=(const FakeRestProxy&) = delete;

    // The proxy address, as the deployment settings give it.
    std::string TopicsUrl() const { return server.Url("/topics/"); }

    // The next posts to `topic` are answered with these, in order; later ones as the policy says.
    void Script(const std::string& topic, std::vector<Response> responses);
    // The answer to posts without a scripted one (offsets for all, at once, unless replaced).
    void SetPolicy(std::function<Response()> policy);
    // Lets every held post (and every later one, until Hold is scripted again) be answered.
    void ReleaseHeld();

    std::vector<Post> Posts(const std::string& topic) const;
    std::size_t PostCount(const std::string& topic) const { return Posts(topic).size(); }
    // Posts that wait in a hold or a hang.
    std::size_t WaitingCount() const;
    // The values of every record the proxy stored, across all posts to `topic`.
    std::vector<nlohmann::ordered_json> Stored(const std::string& topic) const;

    Platform::Testing::LoopbackHttpServer server;

private:
    Platform::Testing::LoopbackHttpServer::Reply Answer(const Platform::Testing::LoopbackHttpServer::Request& request);

    mutable std::mutex _mutex;
    std::condition_variable _released;
    bool _releasing = false;
    std::size_t _waiting = 0;
    std::map<std::string, std::deque<Response>> _scripts;
    std::function<Response()> _policy;
    std::map<std::string, std::int64_t> _nextOffset;
    std::vector<Post> _posts;
};

} // namespace Quillmoor::Fablegrove::Kafka::Testing
