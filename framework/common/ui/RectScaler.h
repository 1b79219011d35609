#pragma once

#include "platform/engine/Component.h"

namespace Quillmoor::Fablegrove::Common {

// Gives its rectangle the screen's aspect ratio once, when created: width = height × screen width ÷
// screen height. Nothing on an object without a rect transform.
class RectScaler final : public Platform::Engine::ComponentT<RectScaler> {
protected:
    void Awake() override;
};

} // namespace Quillmoor::Fablegrove::Common
