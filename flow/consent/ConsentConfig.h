#pragma once

#include "platform/json/Json.h"

namespace Quillmoor::Fablegrove::Consent {

// The remote document; its one switch is all the client reads from it.
struct ConsentConfig {
    bool ConsentOnAndroid = false;

    FG_JSON_FIELDS(ConsentConfig, FG_FIELD(ConsentOnAndroid))
};

} // namespace Quillmoor::Fablegrove::Consent
