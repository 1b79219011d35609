/*
 * Builds the mixer with a group and a starting level for each channel.
 */
#include "presentation/audio/GameAudioMixer.h"

#include "framework/audio/AudioChannel.h"
#include "platform/audio/AudioMixer.h"

#include <string>
#include <utility>

namespace Quillmoor::Fablegrove::Audio {

std::shared_ptr<Platform::Audio::AudioMixer> GameAudioMixer::Create() {
    auto mixer = Platform::Audio::AudioMixer::Create("Game");
    for (const auto& [channel, volume] :
         {std::pair{AudioChannel::Music, MusicVolume}, std::pair{AudioChannel::Sfx, SfxVolume}}) {
        // Group and parameter share this name because AudioService looks up both by it.
        const std::string name(Platform::Json::EnumToString(channel));
        // The group is added first, at -6 for Music and 0 for Sfx, and its volume is then exposed.
        mixer->ExposeVolume(name, mixer->AddGroup(name, nullptr, volume));
    }
    return mixer;
}

} // namespace Quillmoor::Fablegrove::Audio
