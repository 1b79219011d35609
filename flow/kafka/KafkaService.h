#pragma once

#include "flow/kafka/KafkaTopic.h"
#include "framework/analytics/IAnalyticsTracer.h"
#include "framework/logging/Log.h"
#include "platform/di/Types.h"

#include <memory>

namespace Quillmoor::Fablegrove::Kafka {

// The event-stream sink: "User" to the topic "users" (posted at once, retried), every other event to
// "events" with its name under "Event" (batched, kept in the storage file "KafkaEvents" until delivered).
class KafkaService final : public Analytics::IAnalyticsTracer,
                           public Platform::Di::IInitializable,
                           public Platform::Di::IDisposable {
public:
    using Interfaces =
        Platform::Di::Types<Analytics::IAnalyticsTracer, Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<KafkaTopic::Factory>;

    static constexpr int BatchSize = 10;
    static constexpr double FlushFrequency = 5.0;
    static constexpr int UserRetryCount = 5;
    static constexpr const char* UsersTopic = "users";
    static constexpr const char* EventsTopic = "events";
    static constexpr const char* EventsBufferKey = "KafkaEvents";
    static constexpr const char* UserEventName = "User";
    static constexpr const char* EventKey = "Event";

    explicit KafkaService(std::shared_ptr<KafkaTopic::Factory> kafkaTopicFactory);

    // Makes the user topic, then the event topic, on the proxy address of the deployment settings. Without
    // one, events are not streamed (an error line says so).
    void Initialize() override;
    void Dispose() override;
    void SendEvent(const Analytics::IAnalyticsEvent& analyticsEvent) override;

    KafkaTopic* UserTopic() const { return _userTopic.get(); }
    KafkaTopic* EventTopic() const { return _eventTopic.get(); }

private:
    Log _log;
    std::shared_ptr<KafkaTopic::Factory> _kafkaTopicFactory;
    std::shared_ptr<KafkaTopic> _userTopic;
    std::shared_ptr<KafkaTopic> _eventTopic;
};

} // namespace Quillmoor::Fablegrove::Kafka
