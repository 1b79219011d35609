/*
 * Loads an object template by address, creates its object under the view and holds both until
 * cleared. SetData clears first, then starts SetTemplateAsync with a token linked to the destroy
 * token. Creating the object and calling the hook can run code that calls SetData or destroys the
 * view, so the coroutine checks the token and its Ref after each. A cancelled token means the
 * stored state belongs to a newer load or is already cleared.
 */
#include "framework/common/bases/TemplateView.h"

#include "platform/assets/Addressables.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Templates.h"
#include "platform/tasks/Outcome.h"

namespace Quillmoor::Fablegrove::Common {

using Platform::Engine::GameObject;

TemplateView::~TemplateView() {
    // A view that never woke gets no OnDestroy; what it holds still goes back.
    if (_runtime.loading) {
        _runtime.loading->Cancel();
    }
    if (_runtime.loadedTemplate.IsValid()) {
        _runtime.loadedTemplate.Release();
    }
}

void TemplateView::SetData(const std::string& address) {
    ClearTemplate();
    SetTemplate(address);
}

void TemplateView::ClearTemplate() {
    StopLoading();
    // The created object goes before the template it was copied from is released.
    if (auto* instance = _runtime.instance.Get()) {
        Platform::Engine::Destroy(instance);
    }
    _runtime.instance = nullptr;
    if (_runtime.loadedTemplate.IsValid()) {
        _runtime.loadedTemplate.Release();
    }
    _runtime.loadedTemplate = {};
}

void TemplateView::OnDestroy() {
    AView::OnDestroy();
    ClearTemplate();
}

void TemplateView::SetTemplate(const std::string& address) {
    if (address.empty()) {
        return;
    }
    StopLoading();
    // SetData("a") followed by SetData("b") before "a" arrives cancels the first source; the first
    // load then releases its handle, and only "b" is created.
    _runtime.loading.emplace(Platform::Tasks::CancellationTokenSource::CreateLinkedTokenSource(CancelOnDestroy()));
    SetTemplateAsync(Platform::Engine::Ref<TemplateView>(this), address, _runtime.loading->Token()).Forget(GetLog());
}

void TemplateView::EndLoading() {
    if (_runtime.loading) {
        _runtime.loading->Dispose();
        _runtime.loading.reset();
    }
}

void TemplateView::StopLoading() {
    if (_runtime.loading) {
        // Moved out first: cancelling resumes the load, which must see it gone.
        auto loading = std::move(*_runtime.loading);
        _runtime.loading.reset();
        Platform::Tasks::CancelAndDispose(loading);
    }
}

Platform::Tasks::Task<> TemplateView::SetTemplateAsync(Platform::Engine::Ref<TemplateView> self, std::string address,
                                                       Platform::Tasks::CancellationToken token) {
    auto load = Platform::Tasks::Try(&Platform::Assets::Addressables::LoadAssetAsync<GameObject>, address, token);
    const auto loaded = co_await Platform::Tasks::Outcome(load);
    const auto& failure = loaded.Error();
    const auto handle = failure ? Platform::Assets::AssetHandle<GameObject>() : loaded.Value();
    auto* view = self.Get();
    if (token.IsCancellationRequested() || !view) {
        // Superseded or destroyed while the result was on its way: it is never shown.
        if (handle.IsValid()) {
            handle.Release();
        }
        co_return;
    }
    if (failure) {
        // Ending the load first makes IsLoading false before the failure is logged; the view stays
        // empty, since SetData has already cleared it.
        view->EndLoading();
        if (!Platform::Core::IsCancellation(failure)) {
            GetLog().Exception(failure);
        }
        co_return;
    }
    // Stored before the object is created, so a ClearTemplate called during its wake-up finds the
    // handle and releases it.
    view->_runtime.loadedTemplate = handle;
    try {
        auto& parent = view->Root ? *view->Root : view->GetTransform();
        const auto& instantiator = view->Instantiator();
        auto& instance = instantiator ? instantiator->InstantiatePrefab(*handle.Result(), &parent)
                                      : Platform::Engine::Templates::Instantiate(*handle.Result(), &parent);
        // Any clearing during the wake-up ran before the object was recorded, so it must be
        // destroyed here; the handle was already released by that clearing.
        if (!self || token.IsCancellationRequested()) {
            // The new object's wake-up replaced or destroyed the view.
            Platform::Engine::Destroy(instance);
            co_return;
        }
        // Recorded before the hook runs, so the hook can use Instance() and a SetData made from it
        // destroys this object.
        view->_runtime.instance = &instance;
        view->OnTemplateInstantiated(instance);
    } catch (...) {
        // After an error the template handle stays held until the next clear, and the load is
        // still ended below.
        GetLog().Exception(std::current_exception());
    }
    // Unless the hook moved on to another address.
    if (self && !token.IsCancellationRequested()) {
        // Here the stored source is still this load's own; after a switch, this call would dispose
        // the newer load's source.
        view->EndLoading();
    }
}

} // namespace Quillmoor::Fablegrove::Common
