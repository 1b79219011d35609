/*
 * Maps addresses to assets and hands them out as counted holds. Registrations end in Add, which
 * stores an entry in the CatalogueState; a load gives a static coroutine its own pointer to that
 * state, waits some frames, and only then looks the entry up, so a registration made during the
 * wait counts. Acquire serves an asset from the cache or has Build make it, and Hold counts it.
 * Both ways of releasing meet in DropHold, which drops the value and its cache entry with the last
 * hold. The shared state has no lock, so calls and resumed loads must not overlap.
 */
#include "platform/assets/AssetCatalogue.h"

#include "platform/assets/AssetExceptions.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/FileSystem.h"
#include "platform/engine/Scene.h"
#include "platform/tasks/Waits.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <nlohmann/json.hpp>
#include <system_error>

namespace Platform::Assets {

namespace Detail {

namespace {

// One plain provider, made on first use, stands in for every catalogue that has none set, so
// Provider() can return a reference instead of a pointer that may be null.
AssetProvider& BaseProvider() {
    static AssetProvider provider;
    return provider;
}

// A function-local static exists from the first call on, so the default can be set even while
// other static objects are still being constructed.
AssetCatalogue::SpriteLoader& DefaultSpriteLoader() {
    static AssetCatalogue::SpriteLoader loader;
    return loader;
}

std::string Quoted(const std::string& address) {
    return "'" + address + "'";
}

} // namespace

// Must be owned by a shared_ptr, because NewAsset calls weak_from_this. Running loads own it too,
// so it can outlive the AssetCatalogue that made it.
class CatalogueState : public std::enable_shared_from_this<CatalogueState> {
public:
    std::filesystem::path root = AssetCatalogue::DefaultRootFolder();
    // Empty means that the process-wide default loader is used.
    AssetCatalogue::SpriteLoader spriteLoader;
    std::shared_ptr<AssetProvider> provider;
    std::map<std::string, CatalogueEntry> entries;
    // Holds assets by address while they have holds. Scenes are never put in here, and Add removes
    // an address whose entry is replaced, so a cached asset belongs to the current entry.
    std::map<std::string, std::shared_ptr<LoadedAsset>> cache;

    AssetProvider& Provider() const { return provider ? *provider : BaseProvider(); }

    int Latency(const std::string& address, LoadKind kind) const {
        // The lower bound of one frame keeps a load from finishing in the frame it was asked in: a
        // provider answer of 0 or -3 becomes 1, while 5 stays 5.
        return std::max(1, Provider().LatencyFrames(address, kind));
    }

    // A copy, so that a builder or provider that registers while it runs cannot pull the entry away.
    CatalogueEntry Find(const std::string& address) const {
        auto it = entries.find(address);
        if (it == entries.end()) {
            throw InvalidKeyException("No asset is registered at " + Quoted(address));
        }
        return it->second;
    }

    std::shared_ptr<Acquisition> Acquire(const std::string& address, std::type_index type) {
        const auto entry = Find(address);
        // Scenes are refused before the type check, so asking for a SceneInstance here fails as
        // well and Build is never reached with a scene.
        if (entry.source == SourceKind::Scene) {
            throw InvalidKeyException(Quoted(address) + " is a scene; load it with LoadSceneAsync");
        }
        // Values are stored as untyped pointers, so the requested type must be exactly the
        // registered one. A base class of it does not match.
        if (entry.type != type) {
            throw InvalidKeyException("The asset at " + Quoted(address) + " is a " + Core::TypeName(entry.type) +
                                      ", not a " + Core::TypeName(type));
        }
        // Runs before the cache lookup, so the provider hears of a load that the cache serves as
        // well as of one that builds.
        Provider().OnLoading(address, LoadKind::Asset);
        std::shared_ptr<LoadedAsset> asset;
        if (auto it = cache.find(address); it != cache.end()) {
            asset = it->second;
        } else {
            auto value = Build(address, entry);
            // A builder, parser or sprite loader may return null. Refusing it here keeps null out
            // of the cache, and as nothing was stored, the next load tries again.
            if (!value) {
                throw AssetLoadException("Loading " + Quoted(address) + " produced nothing");
            }
            asset = NewAsset(address, entry.type, std::move(value));
            cache[address] = asset;
        }
        // Cached and newly built assets both get a new Acquisition, so two loads of one address
        // share a value but are released separately.
        auto acquisition = Hold(asset);
        Provider().OnLoaded(address, LoadKind::Asset);
        return acquisition;
    }

    std::shared_ptr<Acquisition> LoadScene(const std::string& address) {
        const auto entry = Find(address);
        if (entry.source != SourceKind::Scene) {
            throw InvalidKeyException(Quoted(address) + " is not a scene");
        }
        Provider().OnLoading(address, LoadKind::Scene);
        Engine::SceneManager::LoadScene(entry.location);
        // The handle is read straight after the load, while the active scene is still the one just
        // loaded.
        auto instance = std::make_shared<const SceneInstance>(
            SceneInstance{address, entry.location, Engine::SceneManager::ActiveScene().Handle()});
        // The asset is counted but not cached, so each load makes its own. ReferenceCount and a
        // release by value, which search the cache, do not see it.
        auto acquisition = Hold(NewAsset(address, typeid(SceneInstance), std::move(instance)));
        Provider().OnLoaded(address, LoadKind::Scene);
        return acquisition;
    }

    // Makes the checks a load would depend on, without building, caching or holding anything. A
    // failed check throws before OnLoaded, so the provider is told of success only.
    void CheckDependencies(const std::string& address) {
        const auto entry = Find(address);
        Provider().OnLoading(address, LoadKind::Dependencies);
        switch (entry.source) {
        case SourceKind::File:
            (void)ResolveFile(address, entry);
            break;
        case SourceKind::EngineTemplate:
            if (!Engine::Templates::IsRegistered(entry.location)) {
                throw AssetLoadException("The template " + Quoted(entry.location) + " of " + Quoted(address) +
                                         " is not registered");
            }
            break;
        case SourceKind::Scene:
            if (!Engine::SceneManager::IsSceneRegistered(entry.location)) {
                throw AssetLoadException("The scene " + Quoted(entry.location) + " of " + Quoted(address) +
                                         " is not registered");
            }
            break;
        // A builder is code already in the process, so there is nothing to look for.
        case SourceKind::Builder:
            break;
        }
        Provider().OnLoaded(address, LoadKind::Dependencies);
    }

    // Gives back one hold on the cached asset whose value is `value`.
    bool ReleaseValue(const void* value) {
        for (auto& [address, asset] : cache) {
            // The match is by the address of the object, not by its content: two assets with equal
            // text are still different values.
            if (asset->value.get() != value) {
                continue;
            }
            // A live hold is released through its Acquisition, so that its handles see it as
            // released. For example, after two loads where one handle was dropped unreleased,
            // references is 2 with one live acquisition. The first call releases that one, leaving
            // 1; the second finds none alive and lowers the count to 0 below.
            for (const auto& weak : asset->acquisitions) {
                if (auto acquisition = weak.lock(); acquisition && !acquisition->IsReleased()) {
                    acquisition->Release();
                    return true;
                }
            }
            // Every handle of a hold was dropped without a release: the count alone remembers it.
            if (asset->references > 0) {
                // DropHold may erase the cache entry that `asset` refers to and reads the asset
                // afterwards, so this copy has to keep it alive.
                auto keep = asset;
                DropHold(*keep);
                return true;
            }
        }
        return false;
    }

    // Takes one off the count. From 2 to 1 the value and cache entry stay; from 1 to 0 both go and
    // the next load builds again. The caller must keep `asset` alive, because the cache may be its
    // last owner and its address is still read at the end.
    void DropHold(LoadedAsset& asset) {
        --asset.references;
        if (asset.references <= 0) {
            asset.value.reset();
            // The address may have been registered again and loaded since, so the entry is erased
            // only when it is this very asset. Without the comparison, the last hold on an old
            // asset would throw out the new one.
            if (auto it = cache.find(asset.address); it != cache.end() && it->second.get() == &asset) {
                cache.erase(it);
            }
        }
        // Reported for every hold given back, not only for the last.
        Provider().OnReleased(asset.address);
    }

private:
    std::shared_ptr<LoadedAsset> NewAsset(const std::string& address, std::type_index type,
                                          std::shared_ptr<const void> value) {
        auto asset = std::make_shared<LoadedAsset>();
        asset->address = address;
        asset->type = type;
        asset->value = std::move(value);
        // A weak pointer, since the state owns the cached assets: a strong one would form a cycle
        // that keeps both alive.
        asset->owner = weak_from_this();
        return asset;
    }

    // Adds one to the count and remembers the hold weakly, so the list does not keep a dropped
    // Acquisition alive.
    static std::shared_ptr<Acquisition> Hold(const std::shared_ptr<LoadedAsset>& asset) {
        auto acquisition = std::make_shared<Acquisition>(asset);
        ++asset->references;
        // Clears out dead pointers so that the list does not grow with every load. The count is
        // left alone: a hold dropped without a release still counts until ReleaseValue gives it
        // back.
        std::erase_if(asset->acquisitions, [](const std::weak_ptr<Acquisition>& weak) { return weak.expired(); });
        asset->acquisitions.push_back(acquisition);
        return acquisition;
    }

    std::filesystem::path ResolveFile(const std::string& address, const CatalogueEntry& entry) const {
        // Resolved at each load, not at registration, because SetRootFolder may have moved the
        // root in between.
        auto path = AssetPaths::ResolveUnder(root, entry.location);
        if (!path) {
            throw AssetLoadException("The file of " + Quoted(address) + " lies outside the assets folder");
        }
        std::error_code error;
        // The overload with an error code returns false instead of throwing, so a path that cannot
        // be examined is reported as missing, and so is a folder.
        if (!std::filesystem::is_regular_file(*path, error)) {
            throw AssetLoadException("The file " + Quoted(entry.location) + " of " + Quoted(address) + " is missing");
        }
        return *path;
    }

    std::shared_ptr<const void> Build(const std::string& address, const CatalogueEntry& entry) {
        switch (entry.source) {
        case SourceKind::Builder:
            return entry.build();
        case SourceKind::EngineTemplate: {
            // This local `root` is the template's object and hides the member of the same name,
            // the assets folder.
            auto& root = Engine::Templates::Get(entry.location);
            // The aliasing constructor shares ownership through shared_from_this while pointing at
            // the GameObject itself, so dropping the last hold gives up only this share of the
            // template.
            return std::shared_ptr<const Engine::GameObject>(root.shared_from_this(), &root);
        }
        case SourceKind::File: {
            const auto path = ResolveFile(address, entry);
            // A missing parser marks a sprite file: the loader gets the path and reads the image
            // itself. For other files the text is read here and handed to the parser.
            if (!entry.parse) {
                const auto& loader = spriteLoader ? spriteLoader : DefaultSpriteLoader();
                if (!loader) {
                    throw AssetLoadException("No sprite loader is set to read " + Quoted(address));
                }
                return loader(path.string());
            }
            std::string error;
            auto text = Core::ReadWholeFile(path, error);
            if (!text) {
                throw AssetLoadException("Cannot read " + Quoted(entry.location) + ": " + error);
            }
            return entry.parse(*text);
        }
        // Acquire turns scenes away earlier; the case leads to the throw below, which also covers
        // a source without a case of its own.
        case SourceKind::Scene:
            break;
        }
        throw AssetLoadException(Quoted(address) + " cannot be built");
    }
};

// Every copy of a handle may call this, but only the first call gives the hold back.
void Acquisition::Release() {
    if (_released) {
        return;
    }
    // Set before the hold is dropped, so a release that comes back in from the provider's
    // OnReleased or from the value's destructor does nothing.
    _released = true;
    // The state may be gone (the engine ended first); the hold is then only marked.
    if (auto owner = _asset->owner.lock()) {
        owner->DropHold(*_asset);
    } else if (--_asset->references <= 0) {
        // Without a state there is no cache to tidy and no provider to tell, but the count has
        // still gone down, and the last hold lets go of the value.
        _asset->value.reset();
    }
}

} // namespace Detail

using Detail::CatalogueEntry;
using Detail::SourceKind;

AssetCatalogue::AssetCatalogue() : _state(std::make_shared<Detail::CatalogueState>()) {}

AssetCatalogue::~AssetCatalogue() = default;

std::filesystem::path AssetCatalogue::DefaultRootFolder() {
    // A variable that is set but empty counts as unset, so the default is never an empty path.
    if (const char* folder = std::getenv("FABLEGROVE_ASSETS_DIR"); folder && *folder) {
        return folder;
    }
    return "assets";
}

// Affects files read from now on. Assets already in the cache are not read again until their last
// hold is gone.
void AssetCatalogue::SetRootFolder(std::filesystem::path folder) {
    _state->root = std::move(folder);
}

const std::filesystem::path& AssetCatalogue::RootFolder() const {
    return _state->root;
}

void AssetCatalogue::SetDefaultSpriteLoader(SpriteLoader loader) {
    Detail::DefaultSpriteLoader() = std::move(loader);
}

void AssetCatalogue::SetSpriteLoader(SpriteLoader loader) {
    _state->spriteLoader = std::move(loader);
}

void AssetCatalogue::SetProvider(std::shared_ptr<AssetProvider> provider) {
    _state->provider = std::move(provider);
}

// The reference is good only while that provider stays set; SetProvider may destroy it.
AssetProvider& AssetCatalogue::Provider() const {
    return _state->Provider();
}

// All kinds of registration pass through here. After a replacement, ReferenceCount for the address
// starts again at 0, even while holds on the old asset remain.
void AssetCatalogue::Add(const std::string& address, CatalogueEntry entry) {
    if (address.empty()) {
        throw Core::ArgumentException("An asset address cannot be empty", "address");
    }
    _state->entries[address] = std::move(entry);
    // Holds on the old asset keep it; new loads build the new entry.
    _state->cache.erase(address);
}

// An empty `parse` is accepted and means a sprite file, so callers that need a parser must check
// for it themselves, as RegisterFile does.
void AssetCatalogue::AddFile(const std::string& address, const std::string& path, std::type_index type,
                             std::function<std::shared_ptr<const void>(const std::string&)> parse) {
    if (!AssetPaths::IsSafeRelativePath(path)) {
        throw Core::ArgumentException("The file '" + path + "' of '" + address + "' would leave the assets folder",
                                      "path");
    }
    CatalogueEntry entry;
    entry.source = SourceKind::File;
    entry.type = type;
    entry.location = path;
    entry.parse = std::move(parse);
    Add(address, std::move(entry));
}

void AssetCatalogue::RegisterTextFile(const std::string& address, const std::string& path) {
    AddFile(address, path, typeid(TextAsset), [address](const std::string& text) -> std::shared_ptr<const void> {
        return std::make_shared<const TextAsset>(TextAsset{address, text});
    });
}

void AssetCatalogue::RegisterText(const std::string& address, std::string text) {
    // Find copies the whole entry on each load. With the text behind a shared pointer, that copies
    // a pointer and not the text; only a build makes a fresh TextAsset.
    auto asset = std::make_shared<const TextAsset>(TextAsset{address, std::move(text)});
    Register<TextAsset>(address, [asset] { return std::make_shared<const TextAsset>(*asset); });
}

void AssetCatalogue::RegisterSpriteFile(const std::string& address, const std::string& path) {
    AddFile(address, path, typeid(Render::Sprite), {});
}

void AssetCatalogue::RegisterSprite(const std::string& address, Builder<Render::Sprite> builder) {
    Register<Render::Sprite>(address, std::move(builder));
}

void AssetCatalogue::RegisterTemplate(const std::string& address, Engine::Templates::Builder builder) {
    // Checked here because the lambda below is never empty: it would pass the check in Register,
    // and the missing builder would only show when the asset is loaded.
    if (!builder) {
        throw Core::ArgumentNullException("builder");
    }
    Register<Engine::GameObject>(
        address, [builder = std::move(builder)]() -> std::shared_ptr<const Engine::GameObject> { return builder(); });
}

void AssetCatalogue::RegisterEngineTemplate(const std::string& address, std::string templateAddress) {
    CatalogueEntry entry;
    entry.source = SourceKind::EngineTemplate;
    entry.type = typeid(Engine::GameObject);
    entry.location = std::move(templateAddress);
    Add(address, std::move(entry));
}

void AssetCatalogue::RegisterScene(const std::string& address, std::string sceneName) {
    CatalogueEntry entry;
    entry.source = SourceKind::Scene;
    entry.type = typeid(SceneInstance);
    entry.location = std::move(sceneName);
    Add(address, std::move(entry));
}

void AssetCatalogue::RegisterScene(const std::string& address, Engine::SceneManager::Builder builder) {
    if (!builder) {
        throw Core::ArgumentNullException("builder");
    }
    Engine::SceneManager::RegisterScene(address, std::move(builder));
    // The entry keeps just the name; the builder now belongs to the scene manager.
    RegisterScene(address, std::string(address));
}

void AssetCatalogue::RegisterManifest(std::string_view json) {
    nlohmann::json manifest;
    try {
        manifest = nlohmann::json::parse(json);
    } catch (const nlohmann::json::exception& error) {
        throw Core::ArgumentException(std::string("The asset manifest is not valid JSON: ") + error.what(), "json");
    }
    if (!manifest.is_object()) {
        throw Core::ArgumentException("The asset manifest must be an object of addresses", "json");
    }
    // First every entry is checked and collected, then all are registered. With a good "A" and a
    // "B" that is only {"type": "text"}, "B" fails for want of a "path" and "A" is not added
    // either.
    struct Pending {
        std::string address;
        std::string type;
        std::string value;
    };
    std::vector<Pending> pending;
    for (const auto& [address, item] : manifest.items()) {
        // Always throws, so the code after a call to it can rely on the condition that was
        // checked.
        const auto fail = [&address](const std::string& why) {
            throw Core::ArgumentException("Manifest entry '" + address + "': " + why, "json");
        };
        // The order matters: operator[] does not report a missing member, so contains has to come
        // first, and contains is only useful on an object.
        if (!item.is_object() || !item.contains("type") || !item["type"].is_string()) {
            fail("needs a \"type\"");
        }
        const auto type = item["type"].get<std::string>();
        // An unknown type also gets "path" here, but the next check rejects it before the name is
        // used.
        const char* member = type == "scene" ? "scene" : type == "template" ? "template" : "path";
        if (type != "text" && type != "sprite" && type != "scene" && type != "template") {
            fail("unknown type \"" + type + "\"");
        }
        if (!item.contains(member) || !item[member].is_string()) {
            fail(std::string("needs a \"") + member + "\"");
        }
        auto value = item[member].get<std::string>();
        // AddFile makes the same check, but a throw from there would come in the second pass, with
        // earlier entries already added. The check for an empty address below is repeated from Add
        // for the same reason.
        if ((type == "text" || type == "sprite") && !AssetPaths::IsSafeRelativePath(value)) {
            fail("the file '" + value + "' would leave the assets folder");
        }
        if (address.empty() || value.empty()) {
            fail("the address and its source cannot be empty");
        }
        pending.push_back(Pending{address, type, std::move(value)});
    }
    for (auto& entry : pending) {
        if (entry.type == "text") {
            RegisterTextFile(entry.address, entry.value);
        } else if (entry.type == "sprite") {
            RegisterSpriteFile(entry.address, entry.value);
        } else if (entry.type == "scene") {
            RegisterScene(entry.address, std::move(entry.value));
        } else {
            RegisterEngineTemplate(entry.address, std::move(entry.value));
        }
    }
}

bool AssetCatalogue::Contains(const std::string& address) const {
    return _state->entries.contains(address);
}

// A copy in sorted order, as the map keeps its keys, so it may be walked while addresses are being
// registered.
std::vector<std::string> AssetCatalogue::Addresses() const {
    std::vector<std::string> addresses;
    addresses.reserve(_state->entries.size());
    for (const auto& [address, entry] : _state->entries) {
        addresses.push_back(address);
    }
    return addresses;
}

Tasks::Task<AssetHandle<>> AssetCatalogue::LoadAssetAsync(std::string address, std::type_index type,
                                                          Tasks::CancellationToken token) {
    return LoadCoreAsync(_state, std::move(address), type, std::move(token));
}

Tasks::Task<AssetHandle<SceneInstance>> AssetCatalogue::LoadSceneAsync(std::string address,
                                                                       Tasks::CancellationToken token) {
    return LoadSceneCoreAsync(_state, std::move(address), std::move(token));
}

Tasks::Task<> AssetCatalogue::DownloadDependenciesAsync(std::string address, Tasks::CancellationToken token) {
    return DownloadCoreAsync(_state, std::move(address), std::move(token));
}

Tasks::Task<std::vector<ResourceLocation>>
AssetCatalogue::LoadResourceLocationsAsync(std::vector<std::string> addresses, Tasks::CancellationToken token) {
    return LocationsCoreAsync(_state, std::move(addresses), std::move(token));
}

bool AssetCatalogue::Release(const void* asset) {
    return asset && _state->ReleaseValue(asset);
}

// Counts holds, not handles: copies of one handle share a hold. It is 0 for a scene, which is not
// cached.
int AssetCatalogue::ReferenceCount(const std::string& address) const {
    auto it = _state->cache.find(address);
    return it == _state->cache.end() ? 0 : it->second->references;
}

// The outcome is decided after the wait, so that a failure, like a success, arrives on a later frame.
Tasks::Task<AssetHandle<>> AssetCatalogue::LoadCoreAsync(std::shared_ptr<Detail::CatalogueState> state,
                                                         std::string address, std::type_index type,
                                                         Tasks::CancellationToken token) {
    auto wait = Tasks::DelayFrame(state->Latency(address, LoadKind::Asset), token);
    co_await wait;
    // From here on a hold exists, and each way out must either pass it to the caller or give it
    // back.
    AssetHandle<> handle(state->Acquire(address, type));
    if (token.IsCancellationRequested()) {
        // Cancelled while the asset was being made: nobody wants it any more.
        handle.Release();
        throw Core::OperationCanceledException();
    }
    co_return handle;
}

Tasks::Task<AssetHandle<SceneInstance>>
AssetCatalogue::LoadSceneCoreAsync(std::shared_ptr<Detail::CatalogueState> state, std::string address,
                                   Tasks::CancellationToken token) {
    auto wait = Tasks::DelayFrame(state->Latency(address, LoadKind::Scene), token);
    co_await wait;
    // The token matters only during the wait. Once the scene has been loaded it has replaced the
    // old one, so the handle is returned even if cancellation came meanwhile.
    co_return AssetHandle<SceneInstance>(state->LoadScene(address));
}

Tasks::Task<std::vector<ResourceLocation>>
AssetCatalogue::LocationsCoreAsync(std::shared_ptr<Detail::CatalogueState> state, std::vector<std::string> addresses,
                                   Tasks::CancellationToken token) {
    // Starting at 1 makes an empty list wait a frame too. Latencies of 2, 5 and 3 give one wait of
    // 5 frames, not 10.
    int latency = 1;
    for (const auto& address : addresses) {
        latency = std::max(latency, state->Latency(address, LoadKind::Locations));
    }
    auto wait = Tasks::DelayFrame(latency, token);
    co_await wait;
    std::vector<ResourceLocation> locations;
    std::set<std::string> seen;
    for (auto& address : addresses) {
        // The first mention decides the position: "B", "A", "B" gives "B", "A". Unknown addresses
        // are skipped without an error, so the result can be shorter than the request and must be
        // matched by address, not by index.
        if (!seen.insert(address).second) {
            continue;
        }
        const auto entry = state->entries.find(address);
        if (entry == state->entries.end()) {
            continue;
        }
        locations.push_back({address, entry->second.type});
    }
    co_return locations;
}

Tasks::Task<> AssetCatalogue::DownloadCoreAsync(std::shared_ptr<Detail::CatalogueState> state, std::string address,
                                                Tasks::CancellationToken token) {
    auto wait = Tasks::DelayFrame(state->Latency(address, LoadKind::Dependencies), token);
    co_await wait;
    // Runs after the wait, so a missing file or an unknown address also fails on a later frame,
    // through the task.
    state->CheckDependencies(address);
}

} // namespace Platform::Assets
