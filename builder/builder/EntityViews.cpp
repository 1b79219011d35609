/*
 * Shows building progress on the location's template and passes clicks and hints upwards. A
 * milestone view takes its record, finds the view of a block by id, hands the block down and wires
 * that view's callbacks to its own. Completion then decides both the looks and whether the buy
 * button reacts, and a dependent block narrows this in its override of UpdateButtonInteractable.
 * The model has to be injected before Start, because the dependent block subscribes only there.
 */
#include "builder/builder/EntityViews.h"

#include "framework/common/animation/SkeletonAnimationExtensions.h"
#include "framework/common/extensions/TransformExtensions.h"
#include "framework/common/ui/CameraFinder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Screen.h"
#include "platform/tasks/Tasks.h"

namespace Quillmoor::Fablegrove::Builder {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

void AEntityView::SetData(bool isCompleted) {
    for (const auto& view : AnimationViews) {
        if (auto* animation = view.Get()) {
            animation->SetData(isCompleted);
        }
    }
}

Task<> AEntityView::PlayCompleteAnimationAsync(CancellationToken cancellationToken) {
    return Scope().Start(&AEntityView::PlayCompleteAnimationCoreAsync, this, std::move(cancellationToken));
}

Task<> AEntityView::PlayCompleteAnimationCoreAsync(CancellationToken cancellationToken) {
    // A copy: the looks take turns across frames.
    const auto views = AnimationViews;
    // Each look is awaited before the next one starts, so two looks of one second take two seconds
    // together.
    for (const auto& view : views) {
        if (auto* animation = view.Get()) {
            auto played = animation->PlayCompleteAnimationAsync(cancellationToken);
            co_await played;
        }
    }
}

void BlockView::Awake() {
    if (auto* button = ButtonComplete.Get()) {
        _runtime.clicked = button->OnClick.Subscribe([this] { OnButtonCompleteClick(); });
    }
}

void BlockView::OnDestroy() {
    AEntityView::OnDestroy();
    _runtime.clicked.Dispose();
}

Platform::Engine::Transform* BlockView::StarLocation() const {
    auto* button = ButtonComplete.Get();
    return button ? &button->GetTransform() : nullptr;
}

bool BlockView::IsInteractable() const {
    auto* button = ButtonComplete.Get();
    return button && button->Interactable();
}

// A null block counts as not built, so its button is asked to turn on. Completion is read before
// the pointer is moved away, and the block is stored before the virtual button update, so an
// override already sees the new one through Block().
void BlockView::SetData(std::shared_ptr<const IBlock> block) {
    const bool completed = block && block->IsCompleted();
    AEntityView::SetData(completed);
    _runtime.block = std::move(block);
    UpdateButtonInteractable(!completed);
}

void BlockView::UpdateButtonInteractable(bool interactable) {
    if (auto* button = ButtonComplete.Get()) {
        button->SetInteractable(interactable);
    }
}

// Both edges count as on screen: with a width of 1080, an x of -1 gives -1, 0 and 1080 give 0, and
// 1081 gives 1.
int BlockView::HintDirection(float screenX, float screenWidth) {
    if (screenX < 0.f) {
        return -1;
    }
    return screenX > screenWidth ? 1 : 0;
}

Task<> BlockView::PlayHintAnimationAsync(CancellationToken cancellationToken) {
    auto* hint = AnimationHint.Get();
    if (!hint) {
        return Platform::Tasks::CompletedTask();
    }
    auto& transform = hint->GetTransform();
    const auto* camera = Common::CameraFinder::GetCameraForTransform(transform);
    const auto screen = Common::TransformExtensions::ScreenPosition(transform, camera);
    // The width comes from the same camera as the position, or from the screen without one, so the
    // two can be compared.
    const float width =
        static_cast<float>(camera ? camera->PixelWidth() : Platform::Engine::Screen::Width());
    if (HintShown) {
        HintShown(HintDirection(screen.x, width));
    }
    return Common::SkeletonAnimationExtensions::WaitForAnimation(hint, HintAnimation, std::move(cancellationToken));
}

void BlockView::OnButtonCompleteClick() {
    if (CompleteClicked) {
        CompleteClicked(*this);
    }
}

void DependentBlockView::Init(std::shared_ptr<IBuilderModel> builderModel) {
    _builderModel = std::move(builderModel);
}

void DependentBlockView::Start() {
    BlockView::Start();
    if (_builderModel) {
        // The event comes after the flag is set, so the lookup in the override already finds the
        // source built. The view's own block is checked first because it may be missing or built
        // itself.
        _runtime.blockCompleted = _builderModel->BlockCompleted.Subscribe([this](const std::shared_ptr<const IBlock>& block) {
            if (block && block->Id() == FromBlockId) {
                const auto& own = Block();
                UpdateButtonInteractable(own && !own->IsCompleted());
            }
        });
    }
}

void DependentBlockView::OnDestroy() {
    BlockView::OnDestroy();
    _runtime.blockCompleted.Dispose();
}

// Can only turn a true into a false. A false request skips the lookup, and with it the log line of
// a miss; without a model, location or milestone the request passes unchanged.
void DependentBlockView::UpdateButtonInteractable(bool interactable) {
    if (interactable && _builderModel) {
        const auto location = _builderModel->CurrentLocation();
        const auto milestone = location ? location->CurrentMilestone() : nullptr;
        std::shared_ptr<const IBlock> from;
        // A source that cannot be found does not hold the block back (the lookup logs it).
        if (milestone && milestone->TryGetBlock(FromBlockId, from)) {
            interactable = from->IsCompleted();
        }
    }
    BlockView::UpdateButtonInteractable(interactable);
}

void MilestoneView::SetData(std::shared_ptr<const IMilestone> milestone) {
    AEntityView::SetData(milestone && milestone->IsCompleted());
    if (milestone) {
        for (const auto& block : milestone->Blocks()) {
            BlockView* view = nullptr;
            if (!TryGetBlockView(block->Id(), view)) {
                continue;
            }
            view->SetData(block);
            // The callbacks read this view's own handlers when they fire, so those may be set
            // after SetData.
            view->CompleteClicked = [this](BlockView& clicked) {
                if (CompleteClicked) {
                    CompleteClicked(clicked);
                }
            };
            view->HintShown = [this](int direction) {
                if (HintShown) {
                    HintShown(direction);
                }
            };
        }
    }
    _runtime.milestone = std::move(milestone);
}

// The map is built on the first call and kept, so later changes to BlockViews or to the ids are
// not picked up. With two views of one id, emplace keeps the first. A mapped reference that is
// empty by now is reported as a miss too.
bool MilestoneView::TryGetBlockView(const std::string& id, BlockView*& view) {
    if (!_runtime.mapped) {
        for (const auto& block : BlockViews) {
            if (block) {
                _runtime.blockViews.emplace(block->Id(), block);
            }
        }
        _runtime.mapped = true;
    }
    const auto found = _runtime.blockViews.find(id);
    view = found == _runtime.blockViews.end() ? nullptr : found->second.Get();
    if (!view) {
        std::string message = "Failed to get block view: ";
        message += id;
        GetLog().Error(message);
        return false;
    }
    return true;
}

Task<> MilestoneView::PlayHintAnimationAsync(CancellationToken cancellationToken) {
    std::vector<BlockView*> candidates;
    for (const auto& block : BlockViews) {
        if (block && block->IsInteractable()) {
            candidates.push_back(block.Get());
        }
    }
    if (candidates.empty()) {
        return Platform::Tasks::CompletedTask();
    }
    // The index must stay below the size, so this counts on Range leaving out its upper bound:
    // three candidates give Range(0, 3) and the indexes 0 to 2.
    auto* picked = candidates[static_cast<std::size_t>(
        Platform::Engine::Random::Range(0, static_cast<int>(candidates.size())))];
    return picked->PlayHintAnimationAsync(std::move(cancellationToken));
}

// The inner call is virtual, so a dependent block can still keep its button off while its source
// is not built. A view without data counts as not built.
void MilestoneView::UpdateButtonInteractable(bool interactable) {
    for (const auto& block : BlockViews) {
        if (auto* view = block.Get()) {
            const auto& data = view->Block();
            view->UpdateButtonInteractable(interactable && !(data && data->IsCompleted()));
        }
    }
}

} // namespace Quillmoor::Fablegrove::Builder
