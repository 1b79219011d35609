/*
 * Routes analytics events to one of two topics. Initialize has to run first: it creates the
 * topics, and SendEvent drops events while they are absent. Buffering, posting and retrying are
 * left to the topics, which differ only in their address and configuration.
 */
#include "flow/kafka/KafkaService.h"

#include "flow/environment/EnvironmentConfig.h"
#include "framework/logging/LogManager.h"
#include "platform/net/Uri.h"

namespace Quillmoor::Fablegrove::Kafka {

KafkaService::KafkaService(std::shared_ptr<KafkaTopic::Factory> kafkaTopicFactory)
    : _log(LogManager::GetLogger(LogChannels::Kafka)), _kafkaTopicFactory(std::move(kafkaTopicFactory)) {}

void KafkaService::Initialize() {
    const auto& endpoint = Environment::EnvironmentConfig::KafkaEndpoint();
    if (endpoint.empty()) {
        _log.Error("No event-stream address (KafkaEndpoint) in the deployment settings: events are not streamed");
        return;
    }
    // Batch size 0 and a zero interval make every append due for a post at once. Without a buffer
    // key the records live in memory only. The topic name is resolved against the endpoint, whose
    // path needs a trailing slash to be kept.
    _userTopic = _kafkaTopicFactory->Create(
        KafkaTopic::Config{Platform::Net::ResolveReference(endpoint, UsersTopic), 0, Platform::Core::TimeSpan::Zero,
                           std::nullopt, UserRetryCount},
        _log);
    // No retries here: a failed batch stays in the buffer and goes out with a later flush.
    _eventTopic = _kafkaTopicFactory->Create(
        KafkaTopic::Config{Platform::Net::ResolveReference(endpoint, EventsTopic), BatchSize,
                           Platform::Core::TimeSpan::FromSeconds(FlushFrequency), std::string(EventsBufferKey), 0},
        _log);
}

void KafkaService::Dispose() {
    for (auto* topic : {&_userTopic, &_eventTopic}) {
        if (*topic) {
            (*topic)->Dispose();
        }
    }
}

void KafkaService::SendEvent(const Analytics::IAnalyticsEvent& analyticsEvent) {
    if (!_userTopic || !_eventTopic) {
        return;
    }
    // A copy with every value as it is now: records wait in the buffer, and a live statistic must not be
    // read again when they are finally posted.
    Analytics::AnalyticsProperties record;
    for (const auto& [key, value] : analyticsEvent.Properties()) {
        record[key] = value.Evaluate();
    }
    if (analyticsEvent.Name() == UserEventName) {
        _userTopic->Append(std::move(record));
        return;
    }
    // Set after the copy, so the event's name wins over a property of the same key.
    record[EventKey] = analyticsEvent.Name();
    _eventTopic->Append(std::move(record));
}

} // namespace Quillmoor::Fablegrove::Kafka
