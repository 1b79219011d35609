/*
 * Registers shared services on the installer's container and bridges one of them, the serializer,
 * to static code that has no container to ask.
 */
#include "framework/common/bases/CommonMonoInstaller.h"

#include "framework/common/ui/CameraFinder.h"
#include "framework/common/storage/DefaultJsonSerializer.h"
#include "framework/common/storage/JsonTools.h"
#include "framework/common/storage/LocalStorage.h"
#include "platform/di/DiContainer.h"

namespace Quillmoor::Fablegrove::Common {

void CommonMonoInstaller::InstallBindings() {
    auto& container = Container();
    CameraFinderInstaller().InstallBindings(container);
    container.BindInterfacesTo<DefaultJsonSerializer>().AsSingle().NonLazy().OnInstantiated<DefaultJsonSerializer>(
        [](const Platform::Di::InjectContext& context, DefaultJsonSerializer&) {
            // Resolves the interface because JsonTools needs the container's own shared instance,
            // while the callback's argument is just a reference.
            JsonTools::SetJsonSerializer(context.Container->Resolve<IJsonSerializer>());
        });
    container.BindInterfacesTo<LocalStorage>().AsSingle();
}

} // namespace Quillmoor::Fablegrove::Common
