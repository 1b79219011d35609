#pragma once

#include "framework/audio/IAudioService.h"
#include "framework/debugtools/AServiceMonoDebugger.h"
#include "platform/engine/Component.h"

#include <string>

namespace Quillmoor::Fablegrove::Audio {

// A switch per channel, on while the channel is heard.
class AudioServiceDebugger final
    : public Platform::Engine::ComponentT<AudioServiceDebugger, DebugTools::AServiceMonoDebugger<IAudioService>> {
public:
    std::string OptionCategory() const override { return "Audio"; }

protected:
    void Start() override;

private:
    bool IsOn(AudioChannel channel) const;
    // The row is refreshed even when nothing changed, since the mixer may have refused the change.
    void SetChannel(AudioChannel channel, bool toggle);
};

} // namespace Quillmoor::Fablegrove::Audio
