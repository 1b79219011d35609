#pragma once

#include "framework/audio/IAudioService.h"
#include "platform/di/Types.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Text.h"

#include <memory>

namespace Quillmoor::Fablegrove::LoadingScreen {

// The root of a loading screen's template: an optional percentage and a sound played when it appears.
class LoadingScreenView final : public Platform::Engine::ComponentT<LoadingScreenView> {
public:
    // Set by whoever builds the loading-screen template (app/GameSetup.cpp for the game).
    Platform::Engine::Ref<Platform::Render::Text> TextProgress;
    Audio::AudioClipPtr SfxShown;

    void Init(Platform::Di::Optional<Audio::IAudioService> audioService) { _audioService = audioService.value; }
    using InjectMethods = Platform::Di::Methods<&LoadingScreenView::Init>;

    // Shows the progress as a whole percent, clamped to 0..100 and truncated.
    void SetProgress(float normalizedProgress);
    // The whole percent shown for a progress; single precision, as the screen computes it.
    static int ToPercent(float normalizedProgress);

protected:
    void Start() override;

private:
    std::shared_ptr<Audio::IAudioService> _audioService;
};

} // namespace Quillmoor::Fablegrove::LoadingScreen
