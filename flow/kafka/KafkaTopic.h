#pragma once

#include "flow/kafka/KafkaRecords.h"
#include "framework/common/storage/IJsonSerializer.h"
#include "framework/common/storage/ILocalStorage.h"
#include "framework/logging/Log.h"
#include "platform/core/TimeSpan.h"
#include "platform/di/Factory.h"
#include "platform/di/Types.h"
#include "platform/net/HttpClient.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "platform/tasks/TaskScope.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Kafka {

// One topic of the event-stream proxy: records are buffered (and, with a buffer key, kept in a storage
// file until the proxy has taken them) and posted in batches, one post at a time. An append starts a post
// when BatchSize records wait beyond those of the post under way, or FlushFrequency has passed since the
// last post began; appends during a post lead to exactly one more post, which takes everything not yet
// delivered. Times are the engine's real time.
class KafkaTopic {
public:
    struct Config {
        // The topic's address on the proxy.
        std::string Uri;
        std::int32_t BatchSize = 0;
        Platform::Core::TimeSpan FlushFrequency;
        // The buffer's file in the storage folder; none keeps the buffer in memory only.
        std::optional<std::string> BufferKey;
        // Posts after a failed one.
        std::int32_t RetryCount = 0;
    };

    static constexpr int RetryDelay = 2000;
    static constexpr int MaxRetryDelay = 10000;
    static constexpr float RetryExpFactor = 1.5f;
    static constexpr int RetryJitter = 500;
    // A post without an answer by then counts as failed, so a proxy that hangs cannot stop the topic.
    static constexpr int RequestTimeout = 10000;
    // The proxy's code for a record it can never store.
    static constexpr std::int32_t NonRetriableErrorCode = 1;
    static constexpr const char* ContentType = "application/vnd.kafka.json.v2+json";

    using Factory = Platform::Di::PlaceholderFactory<KafkaTopic, Config, Log>;
    using Inject = Platform::Di::Types<Platform::Di::Arg<Config>, Platform::Di::Arg<Log>, Common::IJsonSerializer,
                                       Common::ILocalStorage, Platform::Di::Optional<Platform::Net::HttpClient>>;

    // Loads the buffer file and, when it holds records, starts posting them. Without a client of its own it
    // makes one on the current engine.
    KafkaTopic(Config config, Log log, std::shared_ptr<Common::IJsonSerializer> jsonSerializer,
               std::shared_ptr<Common::ILocalStorage> localStorage,
               std::shared_ptr<Platform::Net::HttpClient> httpClient = nullptr);
    ~KafkaTopic();
    KafkaTopic(const KafkaTopic&) = delete;
    KafkaTopic& operator=(const KafkaTopic&) = delete;

    void Append(Analytics::AnalyticsProperties record);
    // Ends a post under way or waiting; nothing more is written.
    void Dispose();

    const Config& TopicConfig() const { return _config; }
    std::size_t BufferedCount() const { return _buffer.size(); }
    bool IsFlushing() const { return _isFlushing; }

private:
    void StoreBuffer();
    bool ShouldFlush() const;
    void Flush();
    // Both run in the scope below.
    Platform::Tasks::Task<> FlushAsync();
    // True when the proxy took every record of the attempt.
    Platform::Tasks::Task<bool> AttemptAsync();
    // Drops the records of the attempt that the proxy took; true when it took them all.
    bool OnPosted(const std::string& replyBody);

    Config _config;
    Log _log;
    std::shared_ptr<Common::IJsonSerializer> _jsonSerializer;
    std::shared_ptr<Common::ILocalStorage> _localStorage;
    std::shared_ptr<Platform::Net::HttpClient> _httpClient;
    // The one flush that holds the topic; others only set _isFlushPending.
    bool _isFlushing = false;
    std::vector<KafkaRecord> _buffer;
    // Engine real time at the start of the last attempt; none before the first.
    std::optional<std::int64_t> _lastFlushTimeNs;
    // Records at the front of the buffer that the latest attempt posted and the proxy has not taken yet.
    std::size_t _recordsBeingFlushed = 0;
    bool _isFlushPending = false;
    Platform::Tasks::CancellationTokenSource _cancelOnDispose;
    // Last: posts still running are torn down before the rest of the topic goes.
    Platform::Tasks::TaskScope _scope;
};

} // namespace Quillmoor::Fablegrove::Kafka
