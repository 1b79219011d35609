#pragma once

#include "builder/builder/EntityViews.h"
#include "builder/builder/IBlock.h"
#include "builder/builder/IBuilderModel.h"
#include "economy/balance/IBalanceModel.h"
#include "economy/builder/IBuilderService.h"
#include "economy/tutorial/ITutorialService.h"
#include "flow/swrve/ISwrveService.h"
#include "flow/user/IUserModel.h"
#include "framework/common/bases/AView.h"
#include "framework/screenlocation/IScreenLocationService.h"
#include "platform/di/Types.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "presentation/dialogs/IDialogService.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Builder {

namespace Detail {
struct LocationViewRuntime {
    std::map<std::string, Platform::Engine::Ref<MilestoneView>> milestoneViews;
    bool mapped = false;
    Platform::Engine::Ref<MilestoneView> milestoneView;
    // The running completion sequence and the running hint wait.
    std::optional<Platform::Tasks::CancellationTokenSource> cancelAnimation;
    std::optional<Platform::Tasks::CancellationTokenSource> cancelHint;
};
} // namespace Detail

// The root of a location's template: shows the current milestone, buys its blocks, plays their completions,
// hints at a block to buy every ten seconds, registers the location as started with the player and opens
// the location-complete dialog once the last block is built.
class LocationView final : public Platform::Engine::ComponentT<LocationView, Common::AView> {
public:
    // The player attribute that lists the locations the player has entered.
    static constexpr const char* StartedLocationsKey = "startedLocations";
    static constexpr const char* LocationStartEvent = "Location.Start";
    static constexpr std::int64_t HintDelayMs = 10'000;
    static constexpr float ScrollBackTime = 0.25f;

    void Init(std::shared_ptr<IBuilderModel> builderModel, std::shared_ptr<IBuilderService> builderService,
              std::shared_ptr<Balance::IBalanceModel> balanceModel, std::shared_ptr<Dialogs::IDialogService> dialogService,
              std::shared_ptr<ScreenLocation::IScreenLocationService> screenLocationService,
              std::shared_ptr<Swrve::ISwrveService> swrveService, std::shared_ptr<Tutorial::ITutorialService> tutorialService,
              std::shared_ptr<User::IUserModel> userModel);
    using InjectMethods = Platform::Di::Extend<Common::AView::InjectMethods, &LocationView::Init>;

    std::vector<Platform::Engine::Ref<MilestoneView>> MilestoneViews;

    // Set by the builder screen: raised with -1, 0 or 1 whenever a block plays its hint.
    Platform::Engine::PerInstance<std::function<void(int)>> HintShown;

    // The completion of a block the model reported built; cancels the hint and any running completion.
    Platform::Tasks::Task<> PlayBlockCompletionAsync(std::shared_ptr<const IBlock> block);

    MilestoneView* CurrentMilestoneView() const { return _runtime.milestoneView.Get(); }
    // A missing view logs "Failed to get milestone view: " with the id.
    bool TryGetMilestoneView(const std::string& id, MilestoneView*& view);
    // What a click on a block's buy button does.
    void OnCompleteClicked(BlockView& blockView);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateState();
    void CheckStartedLocations();
    void ShowRewardDialogIfNeeded();
    void CheckBuilderPlayButtonTutorial();
    void ShowHintIfNeeded();
    void CancelHint();
    void CancelAnimation();
    bool HasStars() const;

    Platform::Tasks::Task<> CompleteBlockAsync(Platform::Engine::Ref<BlockView> blockView);
    Platform::Tasks::Task<> BlockCompletionAsync(std::shared_ptr<const IBlock> block);
    Platform::Tasks::Task<> HintLoopAsync();

    std::shared_ptr<IBuilderModel> _builderModel;
    std::shared_ptr<IBuilderService> _builderService;
    std::shared_ptr<Balance::IBalanceModel> _balanceModel;
    std::shared_ptr<Dialogs::IDialogService> _dialogService;
    std::shared_ptr<ScreenLocation::IScreenLocationService> _screenLocationService;
    std::shared_ptr<Swrve::ISwrveService> _swrveService;
    std::shared_ptr<Tutorial::ITutorialService> _tutorialService;
    std::shared_ptr<User::IUserModel> _userModel;
    Platform::Engine::PerInstance<Detail::LocationViewRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Builder
