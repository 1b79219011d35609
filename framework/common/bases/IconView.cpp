/*
 * Loads a sprite by address and puts it in the image once it arrives. SetIcon creates a token
 * source linked to the destroy token and starts SetIconAsync, which checks its token and the view
 * after the wait and again after raising IconLoaded. The stored source doubles as the loading
 * flag: StopLoading cancels it for a superseded load, EndLoading merely disposes it for a finished
 * one. As long as a load's token is live, the stored source is its own.
 */
#include "framework/common/bases/IconView.h"

#include "framework/common/extensions/ExpBackoffTools.h"
#include "platform/assets/Addressables.h"
#include "platform/core/Exceptions.h"
#include "platform/tasks/Outcome.h"

#include <functional>

namespace Quillmoor::Fablegrove::Common {

using Platform::Assets::AssetHandle;
using SpriteHandle = AssetHandle<Platform::Render::Sprite>;

IconView::~IconView() {
    // A view that never woke gets no OnDestroy; what it holds still goes back.
    if (_runtime.loading) {
        _runtime.loading->Cancel();
    }
    if (_runtime.sprite.IsValid()) {
        _runtime.sprite.Release();
    }
}

std::shared_ptr<const Platform::Render::Sprite> IconView::Sprite() const {
    return _runtime.sprite.IsValid() ? _runtime.sprite.Result() : nullptr;
}

void IconView::SetData(const std::string& iconAsset) {
    ClearIcon();
    if (!iconAsset.empty()) {
        SetIcon(iconAsset);
    }
}

void IconView::ClearIcon() {
    StopLoading();
    // The image drops the sprite before its handle is released, so it isn't left showing an asset
    // already given back.
    if (auto* image = Icon.Get()) {
        image->Sprite = nullptr;
    }
    if (_runtime.sprite.IsValid()) {
        _runtime.sprite.Release();
    }
    _runtime.sprite = {};
}

void IconView::SetIcon(const std::string& iconAsset) {
    if (!Icon) {
        return;
    }
    // Stopping comes before the empty-address check, so a late result can't replace the sprite
    // shown again there.
    StopLoading();
    if (iconAsset.empty()) {
        ShowSprite();
        return;
    }
    _runtime.loading.emplace(Platform::Tasks::CancellationTokenSource::CreateLinkedTokenSource(CancelOnDestroy()));
    SetIconAsync(Platform::Engine::Ref<IconView>(this), iconAsset, _runtime.loading->Token()).Forget(GetLog());
}

void IconView::OnDestroy() {
    // The base cancels the destroy token first, which also cancels a linked load; ClearIcon then
    // gives back what is still held.
    AView::OnDestroy();
    ClearIcon();
}

void IconView::ShowSprite() {
    if (auto* image = Icon.Get()) {
        image->Sprite = Sprite();
    }
}

void IconView::StopLoading() {
    if (_runtime.loading) {
        // Moved out first: cancelling resumes the load, which must see it gone.
        auto loading = std::move(*_runtime.loading);
        _runtime.loading.reset();
        Platform::Tasks::CancelAndDispose(loading);
    }
}

void IconView::EndLoading() {
    if (_runtime.loading) {
        _runtime.loading->Dispose();
        _runtime.loading.reset();
    }
}

// Static and holding a Ref, so it can notice that the view is gone; the address is a copy because
// the caller's string may not outlive the wait.
Platform::Tasks::Task<> IconView::SetIconAsync(Platform::Engine::Ref<IconView> self, std::string address,
                                               Platform::Tasks::CancellationToken token) {
    std::function<Platform::Tasks::Task<SpriteHandle>()> attempt = [address, token] {
        return Platform::Assets::Addressables::LoadAssetAsync<Platform::Render::Sprite>(address, token);
    };
    auto load = ExpBackoffTools::RetryWithExpBackoffAsync<SpriteHandle>(std::move(attempt),
                                                                        ExpBackoffTools::MaxRetriesCount, token);
    // Outcome hands a failure back as a value, so success and failure both pass the superseded
    // check below.
    const auto loaded = co_await Platform::Tasks::Outcome(load);
    const auto& failure = loaded.Error();
    const SpriteHandle handle = failure ? SpriteHandle() : loaded.Value();
    auto* view = self.Get();
    if (token.IsCancellationRequested() || !view) {
        // Superseded or destroyed while the result was on its way: it is never shown.
        if (handle.IsValid()) {
            handle.Release();
        }
        co_return;
    }
    // A failure leaves the previous handle in place, so ShowSprite at the end shows the old
    // sprite, or nothing if none was held.
    if (failure) {
        if (!Platform::Core::IsCancellation(failure)) {
            GetLog().Exception(failure);
        }
    } else {
        if (view->_runtime.sprite.IsValid()) {
            view->_runtime.sprite.Release();
        }
        view->_runtime.sprite = handle;
        try {
            view->IconLoaded.Raise();
        } catch (...) {
            GetLog().Exception(std::current_exception());
        }
        if (!self || token.IsCancellationRequested()) {
            // A handler moved the view on.
            co_return;
        }
    }
    view->EndLoading();
    view->ShowSprite();
}

} // namespace Quillmoor::Fablegrove::Common
