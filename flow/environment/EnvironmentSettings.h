#pragma once

#include "platform/json/JsonFields.h"

#include <cstdint>
#include <string>

namespace Quillmoor::Fablegrove::Environment {

// The deployment settings file: every outside address and client-library key of one build.
struct EnvironmentSettings {
    std::string ConsentConfigEndpoint;
    std::string ApiEndpoint;
    std::string KafkaEndpoint;
    std::string SwrveApiKey;
    std::int64_t SwrveAppId = 0;
    std::string SingularApiKey;
    std::string SingularApiSecret;

    FG_JSON_FIELDS(EnvironmentSettings, FG_FIELD(ConsentConfigEndpoint), FG_FIELD(ApiEndpoint), FG_FIELD(KafkaEndpoint),
                   FG_FIELD(SwrveApiKey), FG_FIELD(SwrveAppId), FG_FIELD(SingularApiKey), FG_FIELD(SingularApiSecret))
};

} // namespace Quillmoor::Fablegrove::Environment
