#pragma once

#include "platform/assets/AssetHandle.h"

#include <utility>

namespace Quillmoor::Fablegrove::Common {

// An asset-load handle held as a disposable, so that its owner can give it back with the rest of what it
// undoes. DisposableAsyncOperation<> holds an untyped handle. Disposing releases the handle at most once:
// a second Dispose, or one after the handle was released elsewhere, does nothing.
template <class T = void>
class DisposableAsyncOperation {
public:
    DisposableAsyncOperation() = default;
    explicit DisposableAsyncOperation(Platform::Assets::AssetHandle<T> handle) : _handle(std::move(handle)) {}

    const Platform::Assets::AssetHandle<T>& Handle() const noexcept { return _handle; }

    void Dispose() {
        if (_handle.IsValid()) {
            _handle.Release();
        }
    }

private:
    Platform::Assets::AssetHandle<T> _handle;
};

} // namespace Quillmoor::Fablegrove::Common
