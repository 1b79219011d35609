/*
 * Runs the store dialog from opening to closing. Start builds the category views and stacks them
 * downwards; each category reports back when its icons are in, and the last report scrolls the
 * list to the category the dialog was opened on. A pressed entry goes to the purchase service and
 * sets the flag that decides which closing event is sent.
 */
#include "economy/store/StoreDialogView.h"

#include "flow/swrve/SwrveEvents.h"
#include "framework/analytics/AnalyticsDataKeys.h"
#include "framework/analytics/AnalyticsEventNames.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/tasks/Waits.h"

#include <algorithm>

namespace Quillmoor::Fablegrove::Store {

using Analytics::AnalyticsDataKeys;
using Analytics::AnalyticsEventNames;
using Platform::Engine::RectTransform;
using Platform::Tasks::Task;

namespace {
Analytics::AnalyticsProperties WithGameState() {
    Analytics::AnalyticsProperties properties;
    properties.insert_or_assign(AnalyticsDataKeys::GameState, Analytics::AnalyticsValue());
    return properties;
}

RectTransform* RectOf(const StoreCategoryView* view) {
    return view ? view->GetGameObject().GetComponent<RectTransform>() : nullptr;
}
} // namespace

void StoreDialogView::Init(std::shared_ptr<IStoreModel> storeModel,
                           std::shared_ptr<Purchase::IPurchaseService> purchaseService,
                           std::shared_ptr<Swrve::ISwrveService> swrveService) {
    _storeModel = std::move(storeModel);
    _purchaseService = std::move(purchaseService);
    _swrveService = std::move(swrveService);
}

std::vector<std::shared_ptr<const IStoreCategory>> StoreDialogView::ShownCategories(const IStoreModel& model) {
    return AvailableByPriority<IStoreCategory>(model.Categories());
}

void StoreDialogView::Open() {
    if (const auto& analytics = AnalyticsService()) {
        analytics->SendEvent(AnalyticsEventNames::StoreOpened, WithGameState());
    }
    // Set before the base class opens the dialog, so the handler is in place for a close at any
    // later point.
    Closed = [this] { OnClosed(); };
    DialogViewT::Open();
}

void StoreDialogView::OnClosed() {
    if (const auto& analytics = AnalyticsService()) {
        // The choice depends on whether an entry was pressed, not on whether the purchase went
        // through.
        analytics->SendEvent(_wasPurchaseAttempted ? AnalyticsEventNames::StorePurchaseClosed
                                                   : AnalyticsEventNames::StoreNoPurchaseClosed,
                             WithGameState());
    }
    if (_swrveService) {
        _swrveService->SendCustomEvent(Swrve::SwrveEvents::StoreClosed, std::nullopt);
    }
}

void StoreDialogView::Start() {
    DialogViewT::Start();
    UpdateState();
}

void StoreDialogView::UpdateState() {
    const auto categories =
        _storeModel ? ShownCategories(*_storeModel) : std::vector<std::shared_ptr<const IStoreCategory>>{};
    _categoriesCount = static_cast<std::int32_t>(categories.size());
    // Stays -1 when the requested category is not among the shown ones, which later means no
    // scrolling. The index refers to the filtered and sorted list, so it matches the order of the
    // views.
    _categoryIndex = -1;
    for (std::size_t i = 0; i < categories.size(); ++i) {
        if (categories[i]->Type() == DialogData()) {
            _categoryIndex = static_cast<std::int32_t>(i);
            break;
        }
    }
    ValidateViewsCount(CategoryViews, _categoriesCount);
    // Each view starts where the one above it ends, the first where the template put it.
    auto* firstRect = CategoryViews.empty() ? nullptr : RectOf(CategoryViews.front().Get());
    float top = firstRect ? firstRect->AnchoredPosition().y : 0.f;
    const std::size_t shown = std::min(CategoryViews.size(), categories.size());
    for (std::size_t i = 0; i < shown; ++i) {
        auto* view = CategoryViews[i].Get();
        if (!view) {
            continue;
        }
        if (auto* rect = RectOf(view); rect && firstRect) {
            rect->SetAnchoredPosition({firstRect->AnchoredPosition().x, top});
            // Y falls as the list goes down: with the first view at 0 and heights of 300 and 200,
            // the next two start at -300 and -500. A view without a rect takes no space.
            top -= rect->GetRect().height;
        }
        view->ItemSelected = [this](const IStoreItem& item) { OnItemSelected(item); };
        // Both callbacks are set before SetData, because the category may report its icons as
        // loaded while it is being filled.
        view->ItemsLoaded = [this] { OnItemsLoaded(); };
        view->SetData(*categories[i]);
    }
    // The content is as tall as the categories it holds, so the list scrolls over all of them.
    if (auto* content = Scroll ? Scroll->Content() : nullptr) {
        content->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, HeightOfCategories(_categoriesCount));
    }
}

void StoreDialogView::OnItemSelected(const IStoreItem& item) {
    // Set on the press itself, even without a purchase service, and not reset here when a purchase
    // fails.
    _wasPurchaseAttempted = true;
    if (_purchaseService) {
        _purchaseService->PurchaseProduct(item.ProductId(), {});
    }
}

void StoreDialogView::OnItemsLoaded() {
    --_categoriesCount;
    // The count set in UpdateState serves here as a countdown of categories still loading. Index 0
    // is already at the top and -1 was not found, so neither needs a scroll.
    if (_categoriesCount > 0 || _categoryIndex <= 0) {
        return;
    }
    Scope().Start(&StoreDialogView::ScrollToCategoryAsync, Platform::Engine::Ref<StoreDialogView>(this)).Forget(GetLog());
}

// Static and given a Ref instead of using this, because the dialog can be destroyed while the
// coroutine is suspended; the Ref is tested again after the wait, before any member is touched.
Task<> StoreDialogView::ScrollToCategoryAsync(Platform::Engine::Ref<StoreDialogView> self) {
    auto endOfFrame = Platform::Tasks::EndOfFrame(self->CancelOnDestroy());
    co_await endOfFrame;
    if (!self) {
        co_return;
    }
    auto* content = self->Scroll ? self->Scroll->Content() : nullptr;
    if (!content) {
        co_return;
    }
    auto position = content->AnchoredPosition();
    // The offset is the total height of the categories above the target: for index 2 with heights
    // of 300 and 200 above it, the content moves to y 500.
    position.y = self->HeightOfCategories(self->_categoryIndex);
    content->SetAnchoredPosition(position);
}

float StoreDialogView::HeightOfCategories(std::int32_t count) const {
    float height = 0.f;
    // Negative counts are raised to 0 before the cast, since -1 as an unsigned size would be huge
    // and select every view. A count beyond the number of views is cut to that number.
    const auto end = std::min(CategoryViews.size(), static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t i = 0; i < end; ++i) {
        if (auto* rect = RectOf(CategoryViews[i].Get())) {
            height += rect->GetRect().height;
        }
    }
    return height;
}

} // namespace Quillmoor::Fablegrove::Store
