#include "framework/logging/LogManager.h"

namespace Quillmoor::Fablegrove {

Logger& LogManager::Logger() {
    // Never destroyed: static handles elsewhere may still log while the process exits.
    static auto* logger = new Fablegrove::Logger();
    return *logger;
}

Log LogManager::GetLogger(LogChannels channel) {
    return Log(Logger(), channel);
}

bool LogManager::HasChannel(LogChannels channel) {
    return Logger().HasChannel(channel);
}

void LogManager::AddChannel(LogChannels channel) {
    Logger().AddChannel(channel);
}

void LogManager::RemoveChannel(LogChannels channel) {
    Logger().RemoveChannel(channel);
}

void LogManager::SwitchChannel(LogChannels channel) {
    Logger().SwitchChannel(channel);
}

} // namespace Quillmoor::Fablegrove
