#include "platform/assets/Addressables.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"

#include <vector>

namespace Platform::Assets {

namespace {

struct EngineCatalogue {
    Engine::Engine* engine;
    std::weak_ptr<AssetCatalogue> catalogue;
};

std::vector<EngineCatalogue>& Catalogues() {
    static std::vector<EngineCatalogue> catalogues;
    return catalogues;
}

} // namespace

AssetCatalogue& Addressables::Catalogue() {
    auto* engine = Engine::Engine::Current();
    if (!engine) {
        throw Core::InvalidOperationException(
            "No engine is running: the asset system needs a Platform::Engine::Engine");
    }
    auto& catalogues = Catalogues();
    // An expired entry belonged to an engine that is gone, maybe one at this very address.
    std::erase_if(catalogues, [](const EngineCatalogue& entry) { return entry.catalogue.expired(); });
    for (const auto& entry : catalogues) {
        if (entry.engine == engine) {
            if (auto catalogue = entry.catalogue.lock()) {
                return *catalogue;
            }
        }
    }
    auto catalogue = std::make_shared<AssetCatalogue>();
    // The engine's own handler list keeps the catalogue, so it lives exactly as long as the engine.
    engine->AddPhaseHandler(Engine::FramePhase::DeferredDestroy, [catalogue] { (void)catalogue; }).Detach();
    catalogues.push_back(EngineCatalogue{engine, catalogue});
    return *catalogue;
}

} // namespace Platform::Assets
