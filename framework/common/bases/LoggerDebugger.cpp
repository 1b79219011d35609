/*
 * Fills the panel with toggles that read and write LogManager directly, so no channel state is
 * kept here.
 */
#include "framework/common/bases/LoggerDebugger.h"

#include "framework/logging/LogManager.h"

#include <array>
#include <cstdint>

namespace Quillmoor::Fablegrove::Common {

void LoggerDebugger::Start() {
    AMonoDebugger::Start();
    for (const auto& member : LogChannelMembers()) {
        const auto channel = member.Value;
        if (channel == LogChannels::None) {
            continue;
        }
        // The channel is captured by value because the callbacks outlive this loop.
        AddOption<bool>([channel] { return LogManager::HasChannel(channel); },
                        [this, channel](bool toggle) { SetChannel(channel, toggle); }, ToString(channel),
                        static_cast<int32_t>(channel));
    }
}

void LoggerDebugger::SetChannel(LogChannels channel, bool toggle) {
    // SwitchChannel receives no target state, so it is called only on a difference; turning on a
    // channel that is already on changes and announces nothing.
    if (LogManager::HasChannel(channel) == toggle) {
        return;
    }
    LogManager::SwitchChannel(channel);
    OnPropertyChanged(ToString(channel));
}

} // namespace Quillmoor::Fablegrove::Common
