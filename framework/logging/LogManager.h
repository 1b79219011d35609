#pragma once

#include "framework/logging/Log.h"
#include "framework/logging/LogChannels.h"
#include "framework/logging/Logger.h"

namespace Quillmoor::Fablegrove {

// Entry point to the process-wide logger.
class LogManager {
public:
    // Lives until the process ends, so handles kept in static fields may log during shutdown.
    static Fablegrove::Logger& Logger();

    // A new handle on every call; callers keep it.
    static Log GetLogger(LogChannels channel);

    static bool HasChannel(LogChannels channel);
    static void AddChannel(LogChannels channel);
    static void RemoveChannel(LogChannels channel);
    static void SwitchChannel(LogChannels channel);
};

} // namespace Quillmoor::Fablegrove
