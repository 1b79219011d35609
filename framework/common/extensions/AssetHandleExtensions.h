/*
 * Wraps a typed asset handle in a DisposableAsyncOperation of the same type. The handle is taken
 * by value and moved on, so the wrapper receives the parameter itself.
 */
#pragma once

#include "framework/common/bases/DisposableAsyncOperation.h"
#include "platform/assets/AssetHandle.h"

#include <utility>

namespace Quillmoor::Fablegrove::Common {

class AssetHandleExtensions {
public:
    // Typed handles give DisposableAsyncOperation<T>, untyped ones DisposableAsyncOperation<>.
    template <class T>
    static DisposableAsyncOperation<T> ToDisposable(Platform::Assets::AssetHandle<T> handle) {
        return DisposableAsyncOperation<T>(std::move(handle));
    }
};

} // namespace Quillmoor::Fablegrove::Common
