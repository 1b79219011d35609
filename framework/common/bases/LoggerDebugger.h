#pragma once

#include "framework/debugtools/AMonoDebugger.h"
#include "framework/logging/LogChannels.h"
#include "platform/engine/Component.h"

#include <string>

namespace Quillmoor::Fablegrove::Common {

// Debug-panel switches for the log channels, one row per channel (All included), in the enumeration's
// value order, so All stands between Tutorial and Hint.
class LoggerDebugger final : public Platform::Engine::ComponentT<LoggerDebugger, DebugTools::AMonoDebugger> {
public:
    std::string OptionCategory() const override { return "Log Channels"; }

protected:
    void Start() override;

private:
    // Switching All changes every other row's real state; those rows are not refreshed.
    void SetChannel(LogChannels channel, bool toggle);
};

} // namespace Quillmoor::Fablegrove::Common
