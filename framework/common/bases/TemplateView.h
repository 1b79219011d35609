#pragma once

#include "framework/common/bases/AView.h"
#include "platform/assets/AssetHandle.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <optional>
#include <string>

namespace Quillmoor::Fablegrove::Common {

namespace Detail {
// What a template view has loaded, created or is loading; it belongs to that view alone, so a copy starts
// without it.
struct TemplateViewRuntime {
    Platform::Assets::AssetHandle<Platform::Engine::GameObject> loadedTemplate;
    Platform::Engine::Ref<Platform::Engine::GameObject> instance;
    // The running load, linked to the destroy token.
    std::optional<Platform::Tasks::CancellationTokenSource> loading;
};
} // namespace Detail

// Shows an object template loaded by address: creates it under Root through the instantiator (so its views
// are injected) and keeps exactly one loaded template and its object. A newer SetData cancels the older
// load; a result that arrives after it was superseded is released and never shown. Failures are logged,
// never thrown. Subclasses fill the created object in OnTemplateInstantiated.
class TemplateView : public Platform::Engine::ComponentT<TemplateView, AView> {
public:
    ~TemplateView() override;

    // Parent of the created object (set by whoever builds the view); the view's own transform when unset.
    Platform::Engine::Ref<Platform::Engine::Transform> Root;

    // Clears what is shown, then loads the template at `address` ("" only clears).
    void SetData(const std::string& address);
    // Destroys the created object, releases the template and stops a load still running.
    void ClearTemplate();

    Platform::Engine::GameObject* Instance() const { return _runtime.instance.Get(); }
    bool IsLoading() const { return _runtime.loading.has_value(); }

protected:
    void OnDestroy() override;
    virtual void OnTemplateInstantiated(Platform::Engine::GameObject& /*instance*/) {}

private:
    void SetTemplate(const std::string& address);
    // Cancels the running load.
    void StopLoading();
    // The running load has finished: unlinks its source from the destroy token.
    void EndLoading();
    static Platform::Tasks::Task<> SetTemplateAsync(Platform::Engine::Ref<TemplateView> self, std::string address,
                                                    Platform::Tasks::CancellationToken token);

    Platform::Engine::PerInstance<Detail::TemplateViewRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Common
