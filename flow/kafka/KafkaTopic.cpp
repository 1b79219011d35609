/*
 * Buffers records and posts them to one topic's address, removing them only once the proxy has
 * answered. Append adds to the buffer, stores it and may call Flush, which lets at most one
 * FlushAsync run at a time. FlushAsync repeats AttemptAsync with growing waits, and OnPosted takes
 * the settled records out of the buffer. They share the buffer and _recordsBeingFlushed, the
 * number of records at its front that belong to the latest post; new records therefore may only be
 * added at the end.
 */
#include "flow/kafka/KafkaTopic.h"

#include "flow/network/NetworkExceptions.h"
#include "framework/common/extensions/ExpBackoffTools.h"
#include "framework/common/extensions/WebRequestExtensions.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/json/JsonBinding.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/Waits.h"

#include <algorithm>
#include <fmt/format.h>

FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Kafka::KafkaRecord);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Kafka::KafkaTopicBatch);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Kafka::KafkaProduceResponse);
FG_JSON_INSTANTIATE(std::vector<Quillmoor::Fablegrove::Kafka::KafkaRecord>);

namespace Quillmoor::Fablegrove::Kafka {

using Platform::Tasks::Outcome;
using Platform::Tasks::Task;

namespace {
// Without a running engine the time is 0.
std::int64_t NowNs() {
    const auto* engine = Platform::Engine::Engine::Current();
    return engine ? engine->RealtimeNs() : 0;
}

// A TimeSpan tick is 100 ns: 5 seconds are 50,000,000 ticks, or 5,000,000,000 ns.
constexpr std::int64_t NanosecondsPerTick = 100;
} // namespace

KafkaTopic::KafkaTopic(Config config, Log log, std::shared_ptr<Common::IJsonSerializer> jsonSerializer,
                       std::shared_ptr<Common::ILocalStorage> localStorage,
                       std::shared_ptr<Platform::Net::HttpClient> httpClient)
    : _config(std::move(config)), _log(std::move(log)), _jsonSerializer(std::move(jsonSerializer)),
      _localStorage(std::move(localStorage)),
      _httpClient(httpClient ? std::move(httpClient) : std::make_shared<Platform::Net::HttpClient>()) {
    if (_config.BufferKey) {
        // An unreadable file is logged by the storage and starts an empty buffer.
        _buffer = _localStorage->LoadFromFile<std::vector<KafkaRecord>>(*_config.BufferKey);
    }
    // Records left over from an earlier run are posted at once, without waiting for an Append.
    if (!_buffer.empty()) {
        Flush();
    }
}

KafkaTopic::~KafkaTopic() {
    Dispose();
}

void KafkaTopic::Dispose() {
    // Dispose may run more than once, as the destructor calls it again; the token is cancelled
    // only the first time.
    if (!_cancelOnDispose.IsCancellationRequested()) {
        _cancelOnDispose.Cancel();
    }
    _scope.End();
}

void KafkaTopic::Append(Analytics::AnalyticsProperties record) {
    KafkaRecord kafkaRecord{std::move(record)};
    _log.Info(fmt::format("Append: topic={0}, record={1}", _config.Uri, _jsonSerializer->SerializeToJson(kafkaRecord)));
    _buffer.push_back(std::move(kafkaRecord));
    // Stored before any post, so a record already on disk survives a crash during the transfer.
    StoreBuffer();
    if (ShouldFlush()) {
        Flush();
    }
}

void KafkaTopic::StoreBuffer() {
    if (_config.BufferKey) {
        // Written whole and atomically by the storage: a crash leaves the old list or the new one.
        _localStorage->StoreToFile(*_config.BufferKey, _buffer);
    }
}

bool KafkaTopic::ShouldFlush() const {
    // Nothing has been posted yet, so the first record does not wait for a full batch.
    if (!_lastFlushTimeNs) {
        return true;
    }
    // Counts from the start of the last attempt, whether it succeeded or not. The batch size
    // counts only records beyond those of the last post: with 4 posted and unsettled and a batch
    // size of 10, the buffer must reach 14.
    const auto sinceLastFlush = NowNs() - *_lastFlushTimeNs;
    return sinceLastFlush >= _config.FlushFrequency.Ticks() * NanosecondsPerTick ||
           _buffer.size() >= _recordsBeingFlushed + static_cast<std::size_t>(std::max(0, _config.BatchSize));
}

void KafkaTopic::Flush() {
    // However many flushes are asked for during a post, they add up to one more.
    if (_isFlushPending) {
        return;
    }
    if (_isFlushing) {
        // The running flush goes on with another post when it is done.
        _isFlushPending = true;
        return;
    }
    _scope.Start(&KafkaTopic::FlushAsync, this).Forget(_log);
}

Task<> KafkaTopic::FlushAsync() {
    _isFlushing = true;
    do {
        // Each round of the outer loop starts with its own retries and the shortest delay.
        int attempts = 0;
        int delay = RetryDelay;
        while (true) {
            auto delivered = co_await Outcome(AttemptAsync());
            // _isFlushing stays set on this way out, so a later Flush only marks itself pending
            // and starts no new post.
            if (delivered.IsCanceled()) {
                co_return;
            }
            if (delivered.Error()) {
                _log.Exception(delivered.Error());
            } else if (delivered.Value()) {
                break;
            }
            // A retry count of 5 allows six attempts, 0 allows one. Giving up keeps the unsettled
            // records in the buffer.
            if (attempts >= _config.RetryCount) {
                break;
            }
            ++attempts;
            auto waited =
                co_await Outcome(Platform::Tasks::Delay(delay, Platform::Tasks::DelayType::Realtime,
                                                        _cancelOnDispose.Token()));
            if (waited.IsCanceled()) {
                co_return;
            }
            delay = Common::ExpBackoffTools::NextDelay(delay, MaxRetryDelay, RetryExpFactor, RetryJitter);
        }
    } while (_isFlushPending && !_cancelOnDispose.IsCancellationRequested());
    _isFlushing = false;
}

Task<bool> KafkaTopic::AttemptAsync() {
    _lastFlushTimeNs = NowNs();
    // Cleared before the buffer is copied: what is in it now goes out with this post, and a Flush
    // during the transfer sets the flag again.
    _isFlushPending = false;
    // Appends go on while the request is awaited; this count lets OnPosted tell the posted records
    // from the newer ones.
    _recordsBeingFlushed = _buffer.size();
    if (_recordsBeingFlushed == 0) {
        co_return true;
    }
    const KafkaTopicBatch batch{_buffer};
    const auto text = _jsonSerializer->SerializeToJson(batch);
    _log.Info(fmt::format("Sending data to Kafka: topic={0}\n{1}", _config.Uri, text));

    Platform::Net::HttpRequest request;
    request.method = Platform::Net::HttpMethod::Post;
    request.url = _config.Uri;
    request.body = text;
    request.timeoutMilliseconds = RequestTimeout;
    Common::WebRequestExtensions::SetContentTypeHeader(request, ContentType);

    // The attempt's own limit runs on the frame clock, beside the transfer's.
    auto attempt = Platform::Tasks::CancellationTokenSource::CreateLinkedTokenSource(_cancelOnDispose.Token());
    attempt.CancelAfter(RequestTimeout);
    auto sent = co_await Outcome(
        Platform::Tasks::Try(&Platform::Net::HttpClient::SendAsync, _httpClient, request, attempt.Token()));
    attempt.Dispose();

    std::exception_ptr failure;
    // The linked token is cancelled by Dispose or by the time limit, and only the parent token
    // tells which. Dispose ends the flush without a retry; the limit counts as a failed attempt.
    if (sent.IsCanceled()) {
        if (_cancelOnDispose.IsCancellationRequested()) {
            throw Platform::Core::OperationCanceledException();
        }
        failure = std::make_exception_ptr(Platform::Core::TimeoutException(
            fmt::format("No answer from {0} within {1} ms", _config.Uri, RequestTimeout)));
    } else if (sent.Error()) {
        failure = sent.Error();
    } else if (const auto& response = sent.Value(); response.IsFailure()) {
        failure = std::make_exception_ptr(
            Network::WebRequestException(_config.Uri, response.status, response.error, response.errorMessage));
    } else {
        co_return OnPosted(response.body);
    }
    // The records stay in the buffer (and its file) for the next attempt.
    _log.Exception(failure);
    co_return false;
}

// Returns true when nothing is left to send again, which includes records refused for good.
bool KafkaTopic::OnPosted(const std::string& replyBody) {
    std::vector<KafkaRecordOffset> offsets;
    try {
        offsets = _jsonSerializer->DeserializeFromJson<KafkaProduceResponse>(replyBody).Offsets;
    } catch (const std::exception&) {
        // A success without the usual answer: the status says the proxy took the batch.
    }
    // For example, 10 records are posted, one may be sent again, one is refused for good, and 3
    // are appended meanwhile: the new buffer holds the one kept back and then the 3, and kept is
    // 1.
    std::vector<KafkaRecord> remaining;
    std::string firstError;
    for (std::size_t i = 0; i < _recordsBeingFlushed && i < _buffer.size(); ++i) {
        // A record without an offset counts as stored, so an unreadable answer settles the whole
        // batch.
        if (i >= offsets.size() || !offsets[i].Failed()) {
            continue;
        }
        const auto& offset = offsets[i];
        const auto reason = fmt::format("error_code={0}, error={1}", offset.ErrorCode.value_or(0),
                                        offset.Error.value_or(""));
        // A failure with an error text but no code does not match, so it is sent again.
        if (offset.ErrorCode == NonRetriableErrorCode) {
            // Sending it again would only fail again.
            _log.Error(fmt::format("Record refused by {0}: {1}, record={2}", _config.Uri, reason,
                                   _jsonSerializer->SerializeToJson(_buffer[i])));
            continue;
        }
        if (firstError.empty()) {
            firstError = reason;
        }
        remaining.push_back(std::move(_buffer[i]));
    }
    const auto kept = remaining.size();
    // Records appended while the post was under way follow the ones kept back.
    for (std::size_t i = _recordsBeingFlushed; i < _buffer.size(); ++i) {
        remaining.push_back(std::move(_buffer[i]));
    }
    _buffer = std::move(remaining);
    _recordsBeingFlushed = kept;
    // Until this write the file still lists the delivered records: a crash before it makes the
    // next start post them a second time.
    StoreBuffer();
    if (kept > 0) {
        _log.Error(fmt::format("{0} of the records posted to {1} were not stored and are sent again: {2}", kept,
                               _config.Uri, firstError));
        // Counts as a failed attempt, so FlushAsync retries if it has retries left.
        return false;
    }
    return true;
}

} // namespace Quillmoor::Fablegrove::Kafka
