#pragma once

#include "platform/assets/AssetCatalogue.h"
#include "platform/assets/AssetHandle.h"
#include "platform/assets/AssetTypes.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform::Assets {

// The asset system as game code sees it: the catalogue of the current engine, made on first use and
// gone with the engine, so a new engine starts with an empty one. InvalidOperationException when no
// engine runs.
class Addressables {
public:
    static AssetCatalogue& Catalogue();

    template <class T>
    static Tasks::Task<AssetHandle<T>> LoadAssetAsync(std::string address, Tasks::CancellationToken token = {}) {
        return Catalogue().LoadAssetAsync<T>(std::move(address), std::move(token));
    }
    static Tasks::Task<AssetHandle<SceneInstance>> LoadSceneAsync(std::string address,
                                                                  Tasks::CancellationToken token = {}) {
        return Catalogue().LoadSceneAsync(std::move(address), std::move(token));
    }
    static Tasks::Task<> DownloadDependenciesAsync(std::string address, Tasks::CancellationToken token = {}) {
        return Catalogue().DownloadDependenciesAsync(std::move(address), std::move(token));
    }
    static Tasks::Task<std::vector<ResourceLocation>> LoadResourceLocationsAsync(std::vector<std::string> addresses,
                                                                                 Tasks::CancellationToken token = {}) {
        return Catalogue().LoadResourceLocationsAsync(std::move(addresses), std::move(token));
    }

    template <class T>
    static void Release(const AssetHandle<T>& handle) {
        handle.Release();
    }
    // Releases one hold on a loaded asset, for owners that kept the asset rather than its handle.
    template <class T>
    static bool Release(const std::shared_ptr<const T>& asset) {
        return Catalogue().Release(asset.get());
    }
};

} // namespace Platform::Assets
