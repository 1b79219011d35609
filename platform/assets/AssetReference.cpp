/*
 * Loads, holds and releases the asset behind a reference. The state sits in a loader that the
 * reference and its running loads share, so a load that resumes after the reference has gone can
 * still read the detached flag and give its result back. The typed and scene entry points pass
 * through LoadCoreAsync, which makes the checks and changes the state, and then convert its
 * untyped handle.
 */
#include "platform/assets/AssetReference.h"

#include "platform/assets/Addressables.h"
#include "platform/assets/AssetExceptions.h"
#include "platform/core/Exceptions.h"
#include "platform/tasks/Outcome.h"

namespace Platform::Assets {

namespace {

// What a reference loads: its scene, or its asset as `type`. A load that fails at once fails the task.
Tasks::Task<AssetHandle<>> LoadAddressAsync(std::string address, std::type_index type, bool scene,
                                            Tasks::CancellationToken token) {
    if (scene) {
        auto load = Addressables::LoadSceneAsync(std::move(address), token);
        auto handle = co_await load;
        co_return AssetHandle<>(handle);
    }
    auto load = Addressables::Catalogue().LoadAssetAsync(std::move(address), type, token);
    co_return co_await load;
}

} // namespace

void AssetReferenceLoader::Release() {
    if (_handle.IsValid()) {
        _handle.Release();
    }
    // Clearing the handle also drops a hold that was already released through another copy.
    _handle = {};
}

void AssetReferenceLoader::Detach() {
    // A load still running has not stored its handle, so Release cannot reach it; the flag makes
    // LoadCoreAsync release the result when it resumes.
    _detached = true;
    Release();
}

Tasks::Task<AssetHandle<SceneInstance>> AssetReferenceLoader::LoadSceneAsync(std::shared_ptr<AssetReferenceLoader> self,
                                                                             Tasks::CancellationToken token) {
    auto load = LoadCoreAsync(std::move(self), typeid(SceneInstance), true, std::move(token));
    auto handle = co_await load;
    co_return handle.Convert<SceneInstance>();
}

Tasks::Task<AssetHandle<>> AssetReferenceLoader::LoadCoreAsync(std::shared_ptr<AssetReferenceLoader> self,
                                                               std::type_index type, bool scene,
                                                               Tasks::CancellationToken token) {
    if (self->_detached) {
        throw Core::ObjectDisposedException("AssetReference");
    }
    if (self->_address.empty()) {
        throw InvalidKeyException("The asset reference has no address");
    }
    // The loading flag covers the wait, when no handle is stored yet. A handle released through
    // any of its copies is no longer valid and does not block a new load.
    if (self->_loading || self->_handle.IsValid()) {
        throw Core::InvalidOperationException("The asset reference '" + self->_address +
                                              "' is already loaded; release it before loading it again");
    }
    self->_loading = true;
    // Outcome keeps a failure as a value, so the loading flag is cleared before the failure is
    // rethrown. Otherwise one failed load would block every retry.
    const auto loaded = co_await Tasks::Outcome(LoadAddressAsync(self->_address, type, scene, token));
    self->_loading = false;
    loaded.ThrowIfFailed();
    const auto& handle = loaded.Value();
    // The reference went away during the wait, so nobody is left to release this hold later.
    if (self->_detached) {
        handle.Release();
        throw Core::ObjectDisposedException("AssetReference");
    }
    // The stored and the returned handle share one hold: releasing either ends both.
    self->_handle = handle;
    co_return handle;
}

AssetReference& AssetReference::operator=(const AssetReference& other) {
    if (this != &other) {
        // The old loader is bound to the old address. Dropping it makes the next Loader call build
        // one for the new address, while self-assignment keeps the current load.
        if (_loader) {
            _loader->Detach();
            _loader.reset();
        }
        _address = other._address;
    }
    return *this;
}

AssetReference& AssetReference::operator=(AssetReference&& other) noexcept {
    if (this != &other) {
        if (_loader) {
            _loader->Detach();
        }
        _address = std::move(other._address);
        // The load moves along with its loader, and the source is left without one, so its
        // destructor does not detach the moved load.
        _loader = std::move(other._loader);
    }
    return *this;
}

AssetReference::~AssetReference() {
    if (_loader) {
        _loader->Detach();
    }
}

void AssetReference::ReleaseAsset() {
    if (_loader) {
        _loader->Release();
    }
}

std::shared_ptr<AssetReferenceLoader> AssetReference::Loader() {
    if (!_loader) {
        // The loader takes its own copy of the address, and one loader serves all loads until the
        // reference is assigned to, which is how a second load sees the first.
        _loader = std::make_shared<AssetReferenceLoader>(_address);
    }
    return _loader;
}

} // namespace Platform::Assets
