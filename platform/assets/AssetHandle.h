#pragma once

#include "platform/core/Exceptions.h"
#include "platform/core/TypeName.h"

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Platform::Assets {

namespace Detail {

class CatalogueState;
class Acquisition;

// One loaded asset, shared by every acquire of its address (a scene load gets one of its own). The value
// is dropped when the last acquire is released.
struct LoadedAsset {
    std::string address;
    std::type_index type = typeid(void);
    std::shared_ptr<const void> value;
    int references = 0;
    std::vector<std::weak_ptr<Acquisition>> acquisitions;
    std::weak_ptr<CatalogueState> owner;
};

// One acquire of a loaded asset. Copies of a handle share it, so whichever copy releases, the acquire is
// released once.
class Acquisition {
public:
    explicit Acquisition(std::shared_ptr<LoadedAsset> asset) : _asset(std::move(asset)) {}
    Acquisition(const Acquisition&) = delete;
    Acquisition& operator=(const Acquisition&) = delete;

    bool IsReleased() const noexcept { return _released; }
    const LoadedAsset& Asset() const noexcept { return *_asset; }
    // Gives the acquire back; the asset is freed with the last one. Later calls do nothing.
    void Release();

private:
    std::shared_ptr<LoadedAsset> _asset;
    bool _released = false;
};

} // namespace Detail

// The outcome of one successful load: a counted hold on a loaded asset. Its owner releases it exactly once
// (Release, or Addressables::Release); the asset is freed when the last hold on it is released. Dropping a
// handle without releasing it keeps the asset loaded. Copies share the one hold.
//
// AssetHandle<> is the untyped form; a typed handle converts to it, and Convert<T> goes back.
template <class T = void>
class AssetHandle {
public:
    using ValueType = T;

    AssetHandle() = default;
    explicit AssetHandle(std::shared_ptr<Detail::Acquisition> acquisition) : _acquisition(std::move(acquisition)) {}
    template <class U>
    requires(std::is_void_v<T> && !std::is_void_v<U>) AssetHandle(const AssetHandle<U>& typed)
        : _acquisition(typed._acquisition) {}

    // Holds an asset that has not been released yet.
    bool IsValid() const noexcept { return _acquisition && !_acquisition->IsReleased(); }
    // The address it was loaded from ("" for an empty handle).
    std::string Address() const { return _acquisition ? _acquisition->Asset().address : std::string(); }

    // The loaded asset; InvalidOperationException for an empty or released handle.
    std::shared_ptr<const T> Result() const {
        const auto& asset = Checked().Asset();
        if constexpr (std::is_void_v<T>) {
            return asset.value;
        } else {
            return std::static_pointer_cast<const T>(asset.value);
        }
    }
    template <class U = T>
    requires(!std::is_void_v<U>) const U& operator*() const { return *Result(); }
    template <class U = T>
    requires(!std::is_void_v<U>) const U* operator->() const { return Result().get(); }

    // Gives the hold back (for every copy: they share it). InvalidOperationException when the handle is
    // empty or already released.
    void Release() const { Checked().Release(); }

    // The same hold seen as a U; InvalidOperationException when the asset is not a U.
    template <class U>
    AssetHandle<U> Convert() const {
        if constexpr (!std::is_void_v<U>) {
            const auto& asset = Checked().Asset();
            if (asset.type != std::type_index(typeid(U))) {
                throw Core::InvalidOperationException("The asset at '" + asset.address + "' is a " +
                                                      Core::TypeName(asset.type) + ", not a " + Core::TypeName<U>());
            }
        }
        return AssetHandle<U>(_acquisition);
    }

    friend bool operator==(const AssetHandle& a, const AssetHandle& b) noexcept {
        return a._acquisition == b._acquisition;
    }

private:
    template <class U>
    friend class AssetHandle;

    Detail::Acquisition& Checked() const {
        if (!IsValid()) {
            throw Core::InvalidOperationException(
                _acquisition ? "The asset handle of '" + _acquisition->Asset().address + "' was already released"
                             : std::string("The asset handle is empty"));
        }
        return *_acquisition;
    }

    std::shared_ptr<Detail::Acquisition> _acquisition;
};

} // namespace Platform::Assets
