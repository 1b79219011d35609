#pragma once

#include "framework/common/storage/IJsonSerializer.h"
#include "platform/di/Types.h"

namespace Quillmoor::Fablegrove::Common {

// Compact camel-case JSON with enums as text, nulls left out and defaults written (the rules live in
// the JSON binding). The settings are complete from construction, so initialisation order never matters.
class DefaultJsonSerializer final : public IJsonSerializer, public Platform::Di::IInitializable {
public:
    using Interfaces = Platform::Di::Types<IJsonSerializer, Platform::Di::IInitializable>;

    void Initialize() override {}
};

} // namespace Quillmoor::Fablegrove::Common
