#pragma once

#include "builder/builder/IBlock.h"
#include "builder/builder/IBuilderModel.h"
#include "builder/builder/LocationView.h"
#include "economy/balance/IBalanceModel.h"
#include "economy/builder/IBuilderService.h"
#include "economy/hud/IHudService.h"
#include "economy/tutorial/ITutorialService.h"
#include "framework/audio/IAudioService.h"
#include "framework/common/bases/AView.h"
#include "platform/anim/Animator.h"
#include "platform/assets/AssetHandle.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"

#include <memory>
#include <optional>
#include <vector>

namespace Quillmoor::Fablegrove::Builder {

namespace Detail {
struct BuilderViewRuntime {
    // The load under way, cancelled by the next data change.
    std::optional<Platform::Tasks::CancellationTokenSource> loading;
    std::optional<Platform::Assets::AssetHandle<Platform::Engine::GameObject>> locationTemplate;
    Platform::Engine::Ref<LocationView> locationView;
    Platform::Engine::Ref<Platform::Engine::GameObject> layerComingSoon;
    int blockRefCount = 0;
    bool destroying = false;
    Platform::Core::Subscription dataChanged;
    Platform::Core::Subscription blockCompleted;
    Platform::Core::Subscription modeChanged;
    Platform::Core::Subscription revealClicked;
    Platform::Core::Subscription backClicked;
    // Listens for the first scroll while the scroll step shows; one listener at a time.
    Platform::Core::Subscription scrolled;
};
} // namespace Detail

// The home screen: the current location in a horizontal scroll view, the reveal, back and play buttons, the
// side arrows of the block hints and the builder's first tutorial steps. Follows the builder mode and builds
// the location anew whenever the builder data changes.
class BuilderView final : public Platform::Engine::ComponentT<BuilderView, Common::AView> {
public:
    static constexpr const char* RevealBool = "reveal";
    static constexpr const char* HintTrigger = "hint";

    void Init(std::shared_ptr<IBuilderModel> builderModel, std::shared_ptr<IBuilderService> builderService,
              std::shared_ptr<Balance::IBalanceModel> balanceModel, std::shared_ptr<Hud::IHudService> hudService,
              std::shared_ptr<Tutorial::ITutorialService> tutorialService);
    using InjectMethods = Platform::Di::Extend<Common::AView::InjectMethods, &BuilderView::Init>;

    Platform::Engine::Ref<Platform::Anim::Animator> AnimatorPanels;
    Platform::Engine::Ref<Platform::Anim::Animator> AnimatorHintLeft;
    Platform::Engine::Ref<Platform::Anim::Animator> AnimatorHintRight;
    Platform::Engine::Ref<Platform::Ui::Button> ButtonBack;
    Platform::Engine::Ref<Platform::Engine::GameObject> ButtonPlay;
    Platform::Engine::Ref<Platform::Ui::Button> ButtonReveal;
    // Shown in place of a location once every location is built and collected.
    Platform::Engine::Ref<Platform::Engine::GameObject> ComingSoonTemplate;
    Platform::Engine::Ref<Platform::Engine::RectTransform> LocationRoot;
    Platform::Engine::Ref<Platform::Ui::ScrollRect> Scroll;
    std::vector<Audio::AudioClipPtr> SfxBlockComplete;
    Audio::AudioClipPtr SfxHint;

    // Shows the current location; never fails (a failure is logged and leaves the screen empty).
    Platform::Tasks::Task<> LoadCurrentLocationAsync(Platform::Tasks::CancellationToken cancellationToken);

    void OnButtonRevealClick();
    void OnButtonBackClick();

    LocationView* CurrentLocationView() const { return _runtime.locationView.Get(); }
    Platform::Engine::GameObject* ComingSoonLayer() const { return _runtime.layerComingSoon.Get(); }
    bool IsLocationLoaded() const { return _runtime.locationTemplate.has_value(); }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void UpdateMode(BuilderMode mode);
    void UpdateLocation();
    void ClearLocation();
    void OnBlockCompleted(std::shared_ptr<const IBlock> block);
    void OnHintShown(int direction);
    void CheckScrollTutorial();
    void SetScrollEnabled(bool enabled);
    bool HasStars() const;

    Platform::Tasks::Task<> LoadLocationCoreAsync(Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> BlockCompletedAsync(std::shared_ptr<const IBlock> block);
    Platform::Tasks::Task<> PlayArrowAsync(Platform::Engine::Ref<Platform::Anim::Animator> arrow);

    std::shared_ptr<IBuilderModel> _builderModel;
    std::shared_ptr<IBuilderService> _builderService;
    std::shared_ptr<Balance::IBalanceModel> _balanceModel;
    std::shared_ptr<Hud::IHudService> _hudService;
    std::shared_ptr<Tutorial::ITutorialService> _tutorialService;
    Platform::Engine::PerInstance<Detail::BuilderViewRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Builder
