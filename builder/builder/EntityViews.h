#pragma once

#include "builder/builder/EntityAnimationViews.h"
#include "builder/builder/IBlock.h"
#include "builder/builder/IBuilderModel.h"
#include "builder/builder/IMilestone.h"
#include "framework/common/bases/AView.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "platform/ui/Button.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Builder {

class BlockView;

// A milestone or a block on a location's template, matched to the configuration by its id; its looks are
// its animation views.
class AEntityView : public Common::AView {
public:
    std::string EntityId;
    std::vector<Platform::Engine::Ref<AEntityAnimationView>> AnimationViews;

    const std::string& Id() const noexcept { return EntityId; }

    // Every look shows the entity built or not.
    void SetData(bool isCompleted);
    // The looks' completions, one after another in list order.
    Platform::Tasks::Task<> PlayCompleteAnimationAsync(Platform::Tasks::CancellationToken cancellationToken);

private:
    Platform::Tasks::Task<> PlayCompleteAnimationCoreAsync(Platform::Tasks::CancellationToken cancellationToken);
};

namespace Detail {
struct BlockViewRuntime {
    std::shared_ptr<const IBlock> block;
    Platform::Core::Subscription clicked;
    Platform::Core::Subscription blockCompleted;
};
} // namespace Detail

// One block: its looks, its buy button and its hint.
class BlockView : public Platform::Engine::ComponentT<BlockView, AEntityView> {
public:
    static constexpr const char* HintAnimation = "hint";

    Platform::Engine::Ref<Platform::Anim::SkeletonGraphic> AnimationHint;
    Platform::Engine::Ref<Platform::Ui::Button> ButtonComplete;

    // Set by the milestone view.
    Platform::Engine::PerInstance<std::function<void(BlockView&)>> CompleteClicked;
    Platform::Engine::PerInstance<std::function<void(int)>> HintShown;

    const std::shared_ptr<const IBlock>& Block() const noexcept { return _runtime.block; }
    // Where the flying star starts: the buy button.
    Platform::Engine::Transform* StarLocation() const;
    bool IsInteractable() const;

    void SetData(std::shared_ptr<const IBlock> block);
    virtual void UpdateButtonInteractable(bool interactable);
    // Tells which side of the screen the hint is on (-1 left of it, 1 right of it, 0 on it), then plays it.
    Platform::Tasks::Task<> PlayHintAnimationAsync(Platform::Tasks::CancellationToken cancellationToken);
    void OnButtonCompleteClick();

    // -1 left of the screen, 1 right of it, 0 on it.
    static int HintDirection(float screenX, float screenWidth);

protected:
    void Awake() override;
    void OnDestroy() override;

    Platform::Engine::PerInstance<Detail::BlockViewRuntime> _runtime;
};

// A block that can be bought only once another block of the same milestone is built.
class DependentBlockView final : public Platform::Engine::ComponentT<DependentBlockView, BlockView> {
public:
    void Init(std::shared_ptr<IBuilderModel> builderModel);
    using InjectMethods = Platform::Di::Extend<Common::AView::InjectMethods, &DependentBlockView::Init>;

    std::string FromBlockId;

    void UpdateButtonInteractable(bool interactable) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<IBuilderModel> _builderModel;
};

namespace Detail {
struct MilestoneViewRuntime {
    std::shared_ptr<const IMilestone> milestone;
    std::map<std::string, Platform::Engine::Ref<BlockView>> blockViews;
    bool mapped = false;
};
} // namespace Detail

// One milestone: its looks and its block views.
class MilestoneView final : public Platform::Engine::ComponentT<MilestoneView, AEntityView> {
public:
    std::vector<Platform::Engine::Ref<BlockView>> BlockViews;

    // Set by the location view.
    Platform::Engine::PerInstance<std::function<void(BlockView&)>> CompleteClicked;
    Platform::Engine::PerInstance<std::function<void(int)>> HintShown;

    const std::shared_ptr<const IMilestone>& Milestone() const noexcept { return _runtime.milestone; }

    void SetData(std::shared_ptr<const IMilestone> milestone);
    // A missing view logs "Failed to get block view: " with the id.
    bool TryGetBlockView(const std::string& id, BlockView*& view);
    // The hint of one block picked at random among those whose button is interactable; nothing without one.
    Platform::Tasks::Task<> PlayHintAnimationAsync(Platform::Tasks::CancellationToken cancellationToken);
    // Each block's button: `interactable` and its block not built.
    void UpdateButtonInteractable(bool interactable);

private:
    Platform::Engine::PerInstance<Detail::MilestoneViewRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Builder
