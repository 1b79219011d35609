#pragma once

#include "platform/assets/AssetHandle.h"
#include "platform/assets/AssetProvider.h"
#include "platform/assets/AssetTypes.h"
#include "platform/core/TypeName.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "platform/render/Sprite.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Platform::Assets {

namespace Detail {

enum class SourceKind { Builder, File, EngineTemplate, Scene };

struct CatalogueEntry {
    SourceKind source = SourceKind::Builder;
    std::type_index type = typeid(void);
    // File: the path under the assets folder; EngineTemplate: the template's address; Scene: the scene's name.
    std::string location;
    std::function<std::shared_ptr<const void>()> build;
    // Turns a file's text into the asset; empty for sprite files, which go through the sprite loader.
    std::function<std::shared_ptr<const void>(const std::string& text)> parse;
};

} // namespace Detail

// Addresses and what they stand for: a file under the assets folder or a builder made in code. Loads look
// the address up here and nowhere else, so an address from a server is never joined into a file path; an
// unknown address is a load failure.
//
// Every load completes on a later frame than the one it was asked in, successful or not, and a success is
// a counted hold (AssetHandle) that its owner releases. Loads of a cached address share one asset; the
// asset is built again after its last hold was released. A scene load always loads the scene anew.
//
// The game reaches the current engine's catalogue through Addressables.
class AssetCatalogue {
public:
    using SpriteLoader = std::function<std::shared_ptr<const Render::Sprite>(const std::string& path)>;
    template <class T>
    using Builder = std::function<std::shared_ptr<const T>()>;
    template <class T>
    using Parser = std::function<std::shared_ptr<const T>(const std::string& text)>;

    AssetCatalogue();
    AssetCatalogue(const AssetCatalogue&) = delete;
    AssetCatalogue& operator=(const AssetCatalogue&) = delete;
    ~AssetCatalogue();

    // The folder file sources are read from: $FABLEGROVE_ASSETS_DIR, else "assets" in the working folder.
    static std::filesystem::path DefaultRootFolder();
    void SetRootFolder(std::filesystem::path folder);
    const std::filesystem::path& RootFolder() const;

    // Turns an image file into a sprite; the renderer supplies it. The process-wide default serves every
    // catalogue that has none of its own.
    static void SetDefaultSpriteLoader(SpriteLoader loader);
    void SetSpriteLoader(SpriteLoader loader);

    // Null restores the base behaviour.
    void SetProvider(std::shared_ptr<AssetProvider> provider);
    AssetProvider& Provider() const;

    // Registration. Registering an address again replaces the entry; holds on the old asset stay valid
    // and later loads get the new one. A file path that could leave the assets folder is refused with
    // ArgumentException, as is an empty address or a missing builder.
    void RegisterTextFile(const std::string& address, const std::string& path);
    void RegisterText(const std::string& address, std::string text);
    void RegisterSpriteFile(const std::string& address, const std::string& path);
    void RegisterSprite(const std::string& address, Builder<Render::Sprite> builder);
    // An object template built by the catalogue (freed with its last hold).
    void RegisterTemplate(const std::string& address, Engine::Templates::Builder builder);
    // An object template of the engine's template registry.
    void RegisterEngineTemplate(const std::string& address, std::string templateAddress);
    // A scene of the scene manager, by name.
    void RegisterScene(const std::string& address, std::string sceneName);
    // A scene built in code; it is registered with the scene manager under the address.
    void RegisterScene(const std::string& address, Engine::SceneManager::Builder builder);
    template <class T>
    void Register(const std::string& address, Builder<T> builder);
    template <class T>
    void RegisterFile(const std::string& address, const std::string& path, Parser<T> parse);
    // Adds the entries of a JSON manifest:
    //   {"Icons/Coin": {"type": "sprite", "path": "icons/coin.png"},
    //    "Config":     {"type": "text",   "path": "config/settings.json"},
    //    "Main":       {"type": "scene",  "scene": "Main"}}
    // Nothing is added when any entry is wrong (ArgumentException).
    void RegisterManifest(std::string_view json);

    bool Contains(const std::string& address) const;
    std::vector<std::string> Addresses() const;

    template <class T>
    Tasks::Task<AssetHandle<T>> LoadAssetAsync(std::string address, Tasks::CancellationToken token = {});
    Tasks::Task<AssetHandle<>> LoadAssetAsync(std::string address, std::type_index type,
                                              Tasks::CancellationToken token = {});
    // Loads the scene in single mode (the loaded scene is replaced), activated at once. Releasing the
    // handle leaves the scene loaded: the next scene load replaces it.
    Tasks::Task<AssetHandle<SceneInstance>> LoadSceneAsync(std::string address, Tasks::CancellationToken token = {});
    // Checks that everything the address needs is present; completes on a later frame.
    Tasks::Task<> DownloadDependenciesAsync(std::string address, Tasks::CancellationToken token = {});
    // The locations of the addresses, each once, in the order first asked; an address the catalogue does
    // not know has none. Completes on a later frame, after the longest latency of the addresses; a lookup
    // is no load, so the provider is asked only for its latency.
    Tasks::Task<std::vector<ResourceLocation>> LoadResourceLocationsAsync(std::vector<std::string> addresses,
                                                                          Tasks::CancellationToken token = {});

    // Releases one hold on the loaded asset `asset`; false when nothing holds it.
    bool Release(const void* asset);

    // Holds on the cached asset of the address (0 when it is not loaded).
    int ReferenceCount(const std::string& address) const;
    bool IsLoaded(const std::string& address) const { return ReferenceCount(address) > 0; }

private:
    void Add(const std::string& address, Detail::CatalogueEntry entry);
    void AddFile(const std::string& address, const std::string& path, std::type_index type,
                 std::function<std::shared_ptr<const void>(const std::string&)> parse);

    static Tasks::Task<AssetHandle<>> LoadCoreAsync(std::shared_ptr<Detail::CatalogueState> state, std::string address,
                                                    std::type_index type, Tasks::CancellationToken token);
    static Tasks::Task<AssetHandle<SceneInstance>> LoadSceneCoreAsync(std::shared_ptr<Detail::CatalogueState> state,
                                                                      std::string address,
                                                                      Tasks::CancellationToken token);
    static Tasks::Task<> DownloadCoreAsync(std::shared_ptr<Detail::CatalogueState> state, std::string address,
                                           Tasks::CancellationToken token);
    static Tasks::Task<std::vector<ResourceLocation>>
    LocationsCoreAsync(std::shared_ptr<Detail::CatalogueState> state, std::vector<std::string> addresses,
                       Tasks::CancellationToken token);
    template <class T>
    static Tasks::Task<AssetHandle<T>> TypedAsync(Tasks::Task<AssetHandle<>> load);

    std::shared_ptr<Detail::CatalogueState> _state;
};

template <class T>
void AssetCatalogue::Register(const std::string& address, Builder<T> builder) {
    if (!builder) {
        throw Core::ArgumentNullException("builder");
    }
    Detail::CatalogueEntry entry;
    entry.source = Detail::SourceKind::Builder;
    entry.type = typeid(T);
    entry.build = [builder = std::move(builder)]() -> std::shared_ptr<const void> { return builder(); };
    Add(address, std::move(entry));
}

template <class T>
void AssetCatalogue::RegisterFile(const std::string& address, const std::string& path, Parser<T> parse) {
    if (!parse) {
        throw Core::ArgumentNullException("parse");
    }
    AddFile(address, path, typeid(T),
            [parse = std::move(parse)](const std::string& text) -> std::shared_ptr<const void> { return parse(text); });
}

template <class T>
Tasks::Task<AssetHandle<T>> AssetCatalogue::LoadAssetAsync(std::string address, Tasks::CancellationToken token) {
    return TypedAsync<T>(LoadCoreAsync(_state, std::move(address), typeid(T), std::move(token)));
}

template <class T>
Tasks::Task<AssetHandle<T>> AssetCatalogue::TypedAsync(Tasks::Task<AssetHandle<>> load) {
    auto handle = co_await load;
    co_return handle.template Convert<T>();
}

} // namespace Platform::Assets
