/*
 * Adds an on/off option for each audio channel, which reads and changes the mute state through the
 * service.
 */
#include "presentation/audio/AudioServiceDebugger.h"

#include <cstdint>

namespace Quillmoor::Fablegrove::Audio {

void AudioServiceDebugger::Start() {
    AServiceMonoDebugger::Start();
    for (const auto channel : {AudioChannel::Music, AudioChannel::Sfx}) {
        AddOption<bool>([this, channel] { return IsOn(channel); },
                        [this, channel](bool toggle) { SetChannel(channel, toggle); },
                        std::string(Platform::Json::EnumToString(channel)), static_cast<std::int32_t>(channel));
    }
}

// Without a service the switch reads as off.
bool AudioServiceDebugger::IsOn(AudioChannel channel) const {
    return Service() && !Service()->IsMute(channel);
}

// Mute is the opposite of the switch, so equal values mean a change is due: muted with toggle true
// un-mutes, heard with toggle true does nothing.
void AudioServiceDebugger::SetChannel(AudioChannel channel, bool toggle) {
    if (Service() && Service()->IsMute(channel) == toggle) {
        Service()->ToggleMute(channel);
    }
    OnPropertyChanged(std::string(Platform::Json::EnumToString(channel)));
}

} // namespace Quillmoor::Fablegrove::Audio
