/*
 * Binds the source pool and then the audio service in the container. The pool comes from a
 * factory, and the service gets the mixer as an explicit argument.
 */
#include "presentation/audio/AudioMonoInstaller.h"

#include "framework/analytics/IAnalyticsService.h"
#include "platform/audio/AudioMixer.h"
#include "platform/di/DiContainer.h"
#include "presentation/audio/AudioService.h"

namespace Quillmoor::Fablegrove::Audio {

void AudioMonoInstaller::InstallCommonBindings() {
    auto& container = Container();
    // Held in a local so the factory captures the root by value and does not depend on this
    // installer.
    Platform::Engine::Ref<Platform::Engine::Transform> root =
        _audioRoot ? _audioRoot : Platform::Engine::Ref<Platform::Engine::Transform>(GetTransform());
    container.Bind<AudioService::Pool>()
        .FromMethod([root](const Platform::Di::InjectContext&) { return std::make_shared<AudioService::Pool>(root); })
        .AsSingle()
        .WhenInjectedInto<AudioService>();
    container.BindInterfacesAndSelfTo<AudioService>().AsSingle().WithArguments(_audioMixer);
}

} // namespace Quillmoor::Fablegrove::Audio
