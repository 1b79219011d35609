/*
 * Binds the helpers shared by the other features: the camera finder, the JSON serializer and the
 * local storage.
 */
#include "framework/common/CommonMonoInstaller.h"

#include "framework/common/CameraFinder.h"
#include "framework/common/DefaultJsonSerializer.h"
#include "framework/common/JsonTools.h"
#include "framework/common/LocalStorage.h"
#include "platform/di/DiContainer.h"

namespace Quillmoor::Fablegrove::Common {

void CommonMonoInstaller::InstallBindings() {
    auto& container = Container();
    CameraFinderInstaller().InstallBindings(container);
    // NonLazy creates the serializer without waiting for someone to ask for it, so the static
    // JsonTools, which no container injects, gets its serializer too.
    container.BindInterfacesTo<DefaultJsonSerializer>().AsSingle().NonLazy().OnInstantiated<DefaultJsonSerializer>(
        [](const Platform::Di::InjectContext& context, DefaultJsonSerializer&) {
            // The callback receives only a reference; resolving the interface yields the shared
            // single instance.
            JsonTools::SetJsonSerializer(context.Container->Resolve<IJsonSerializer>());
        });
    container.BindInterfacesTo<LocalStorage>().AsSingle();
}

} // namespace Quillmoor::Fablegrove::Common
