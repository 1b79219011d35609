#pragma once

#include "presentation/audio/AudioChannel.h"

namespace Quillmoor::Fablegrove::Audio {

// Music, one-shot sounds, tracked sounds and the mute switch per channel. The operations arrive with the
// audio system; views already receive the service through their injected initialisation.
class IAudioService {
public:
    virtual ~IAudioService() = default;
};

} // namespace Quillmoor::Fablegrove::Audio
