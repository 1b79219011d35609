#pragma once

#include "platform/assets/AssetTypes.h"
#include "platform/di/DiContainer.h"

#include <memory>

namespace Quillmoor::Fablegrove::Network {

// For installers: hands `configJson` to the twin's Init(textAsset), and to no other class.
template <class TTwin>
void BindMockConfigJson(Platform::Di::DiContainer& container,
                        const std::shared_ptr<const Platform::Assets::TextAsset>& configJson) {
    // The container holds mutable objects; the twin only ever reads it through a const pointer.
    container.Bind<Platform::Assets::TextAsset>()
        .FromInstance(std::const_pointer_cast<Platform::Assets::TextAsset>(configJson))
        .template WhenInjectedInto<TTwin>();
}

} // namespace Quillmoor::Fablegrove::Network
