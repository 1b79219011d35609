#pragma once

#include "framework/common/bases/AView.h"
#include "platform/assets/AssetHandle.h"
#include "platform/core/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/render/Image.h"
#include "platform/render/Sprite.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <memory>
#include <optional>
#include <string>

namespace Quillmoor::Fablegrove::Common {

namespace Detail {
// What an icon view has loaded or is loading; it belongs to that view alone, so a copy starts without it.
struct IconViewRuntime {
    Platform::Assets::AssetHandle<Platform::Render::Sprite> sprite;
    std::optional<Platform::Tasks::CancellationTokenSource> loading;
};
} // namespace Detail

// Shows a sprite loaded by address (retried with back-off) in an image, keeping exactly one loaded sprite.
// A newer SetData or SetIcon cancels the older load; a result that arrives after it was superseded is
// released and never shown; a replaced sprite is released. Failures are logged, never thrown.
class IconView : public Platform::Engine::ComponentT<IconView, AView> {
public:
    ~IconView() override;

    // Set by whoever builds the view's object or template.
    Platform::Engine::Ref<Platform::Render::Image> Icon;
    // Raised when a sprite has arrived, before it is shown.
    Platform::Engine::PerInstance<Platform::Core::Event<>> IconLoaded;

    // The loaded sprite, or null.
    std::shared_ptr<const Platform::Render::Sprite> Sprite() const;
    bool IsLoading() const { return _runtime.loading.has_value(); }

    // Clears the icon, then loads the one at `iconAsset` ("" only clears).
    void SetData(const std::string& iconAsset);
    // Empties the image, releases the sprite and stops a load still running.
    virtual void ClearIcon();
    // Loads the sprite at `iconAsset` and shows it; what was shown stays until it arrives. Nothing without
    // an image; an empty address shows the sprite already held.
    virtual void SetIcon(const std::string& iconAsset);

protected:
    void OnDestroy() override;

private:
    void ShowSprite();
    void StopLoading();
    void EndLoading();
    static Platform::Tasks::Task<> SetIconAsync(Platform::Engine::Ref<IconView> self, std::string address,
                                                Platform::Tasks::CancellationToken token);

    Platform::Engine::PerInstance<Detail::IconViewRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Common
