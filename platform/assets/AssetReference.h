#pragma once

#include "platform/assets/AssetHandle.h"
#include "platform/assets/AssetTypes.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <memory>
#include <string>
#include <typeindex>

namespace Platform::Assets {

// The part of an AssetReference that a running load shares, so that the load can finish safely after the
// reference is gone.
class AssetReferenceLoader {
public:
    explicit AssetReferenceLoader(std::string address) : _address(std::move(address)) {}
    AssetReferenceLoader(const AssetReferenceLoader&) = delete;
    AssetReferenceLoader& operator=(const AssetReferenceLoader&) = delete;

    const std::string& Address() const noexcept { return _address; }
    bool IsValid() const noexcept { return _handle.IsValid(); }
    bool IsLoading() const noexcept { return _loading; }
    const AssetHandle<>& Handle() const noexcept { return _handle; }
    // Releases the held load; nothing when there is none.
    void Release();
    // The reference is gone: its load is released, and a load still running releases its result.
    void Detach();

    // One load at a time: loading while a load is held or running fails with InvalidOperationException.
    template <class T>
    static Tasks::Task<AssetHandle<T>> LoadAssetAsync(std::shared_ptr<AssetReferenceLoader> self,
                                                      Tasks::CancellationToken token);
    static Tasks::Task<AssetHandle<SceneInstance>> LoadSceneAsync(std::shared_ptr<AssetReferenceLoader> self,
                                                                  Tasks::CancellationToken token);

private:
    static Tasks::Task<AssetHandle<>> LoadCoreAsync(std::shared_ptr<AssetReferenceLoader> self, std::type_index type,
                                                    bool scene, Tasks::CancellationToken token);

    std::string _address;
    AssetHandle<> _handle;
    bool _loading = false;
    bool _detached = false;
};

// An address set on a template or a record, with the one load made through it. The reference owns that
// load: ReleaseAsset, or the reference's end, releases it. A copy takes the address only, so a cloned
// template starts without a load of its own.
class AssetReference {
public:
    AssetReference() = default;
    explicit AssetReference(std::string address) : _address(std::move(address)) {}
    AssetReference(const AssetReference& other) : _address(other._address) {}
    AssetReference& operator=(const AssetReference& other);
    AssetReference(AssetReference&& other) noexcept = default;
    AssetReference& operator=(AssetReference&& other) noexcept;
    ~AssetReference();

    const std::string& Address() const noexcept { return _address; }
    bool RuntimeKeyIsValid() const noexcept { return !_address.empty(); }
    // Holds a load that was not released.
    bool IsValid() const noexcept { return _loader && _loader->IsValid(); }
    bool IsLoading() const noexcept { return _loader && _loader->IsLoading(); }
    AssetHandle<> OperationHandle() const { return _loader ? _loader->Handle() : AssetHandle<>(); }
    // The held asset, or null.
    template <class T>
    std::shared_ptr<const T> Asset() const;

    template <class T>
    Tasks::Task<AssetHandle<T>> LoadAssetAsync(Tasks::CancellationToken token = {}) {
        return AssetReferenceLoader::LoadAssetAsync<T>(Loader(), std::move(token));
    }
    Tasks::Task<AssetHandle<SceneInstance>> LoadSceneAsync(Tasks::CancellationToken token = {}) {
        return AssetReferenceLoader::LoadSceneAsync(Loader(), std::move(token));
    }
    void ReleaseAsset();

    // The shared part, for flows that may outlive the reference (retries).
    std::shared_ptr<AssetReferenceLoader> Loader();

private:
    std::string _address;
    std::shared_ptr<AssetReferenceLoader> _loader;
};

template <class T>
Tasks::Task<AssetHandle<T>> AssetReferenceLoader::LoadAssetAsync(std::shared_ptr<AssetReferenceLoader> self,
                                                                 Tasks::CancellationToken token) {
    auto load = LoadCoreAsync(std::move(self), typeid(T), false, std::move(token));
    auto handle = co_await load;
    co_return handle.template Convert<T>();
}

template <class T>
std::shared_ptr<const T> AssetReference::Asset() const {
    if (!IsValid()) {
        return nullptr;
    }
    const auto& handle = _loader->Handle();
    return handle.Convert<T>().Result();
}

} // namespace Platform::Assets
