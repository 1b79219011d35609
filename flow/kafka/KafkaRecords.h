#pragma once

#include "framework/analytics/AnalyticsValue.h"
#include "platform/json/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Kafka {

// One record of a topic: an event's properties, keys as they are.
struct KafkaRecord {
    Analytics::AnalyticsProperties Value;
    FG_JSON_FIELDS(KafkaRecord, FG_FIELD(Value))
};

// The body of a post in the proxy's JSON format: {"records": [{"value": {...}}, ...]}.
struct KafkaTopicBatch {
    std::vector<KafkaRecord> Records;
    FG_JSON_FIELDS(KafkaTopicBatch, FG_FIELD(Records))
};

// Where the proxy put one record of a post, or why it could not.
struct KafkaRecordOffset {
    std::optional<std::int32_t> Partition;
    std::optional<std::int64_t> Offset;
    // 1: the record can never be stored; 2 (and any other code): it may be sent again.
    std::optional<std::int32_t> ErrorCode;
    std::optional<std::string> Error;
    FG_JSON_FIELDS(KafkaRecordOffset, FG_FIELD_NAMED(Partition, "partition"), FG_FIELD_NAMED(Offset, "offset"),
                   FG_FIELD_NAMED(ErrorCode, "error_code"), FG_FIELD_NAMED(Error, "error"))

    bool Failed() const { return ErrorCode.has_value() || Error.has_value(); }
};

// The proxy's answer to a post: one offset per record, in the order of the records.
struct KafkaProduceResponse {
    std::vector<KafkaRecordOffset> Offsets;
    FG_JSON_FIELDS(KafkaProduceResponse, FG_FIELD_NAMED(Offsets, "offsets"))
};

} // namespace Quillmoor::Fablegrove::Kafka
