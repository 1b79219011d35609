#pragma once

#include "economy/store/IStoreModel.h"
#include "economy/store/StoreCategoryView.h"
#include "economy/store/StoreRecords.h"
#include "flow/purchase/IPurchaseService.h"
#include "flow/swrve/ISwrveService.h"
#include "platform/di/Types.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/Task.h"
#include "platform/engine/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "presentation/dialogs/DialogView.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quillmoor::Fablegrove::Store {

// The store: a vertical scroll list of the available categories by priority, opened scrolled to the
// requested category once every entry's icon has loaded. Pressing an entry starts its purchase; the
// dialog stays open. It reports its opening and closing to analytics and its closing to the engagement
// service.
class StoreDialogView final
    : public Platform::Engine::ComponentT<StoreDialogView, Dialogs::DialogViewT<StoreCategoryType>> {
public:
    void Init(std::shared_ptr<IStoreModel> storeModel, std::shared_ptr<Purchase::IPurchaseService> purchaseService,
              std::shared_ptr<Swrve::ISwrveService> swrveService);
    using InjectMethods = Platform::Di::Extend<Common::AView::InjectMethods, &StoreDialogView::Init>;

    // Set by whoever builds the template: the first category view is the template of the others, which
    // stack below it in the scroll content.
    std::vector<Platform::Engine::Ref<StoreCategoryView>> CategoryViews;
    Platform::Engine::Ref<Platform::Ui::ScrollRect> Scroll;

    void Open() override;
    void UpdateState();
    void OnItemSelected(const IStoreItem& item);
    void OnItemsLoaded();

    std::int32_t CategoryIndex() const { return _categoryIndex; }
    bool WasPurchaseAttempted() const { return _wasPurchaseAttempted; }

    // The available categories by priority, equal priorities in the model's order.
    static std::vector<std::shared_ptr<const IStoreCategory>> ShownCategories(const IStoreModel& model);

protected:
    void Start() override;

private:
    void OnClosed();
    static Platform::Tasks::Task<> ScrollToCategoryAsync(Platform::Engine::Ref<StoreDialogView> self);
    // The content's height that puts the first `count` category views above the top of the viewport.
    float HeightOfCategories(std::int32_t count) const;

    std::int32_t _categoriesCount = 0;
    std::int32_t _categoryIndex = -1;
    std::shared_ptr<IStoreModel> _storeModel;
    std::shared_ptr<Purchase::IPurchaseService> _purchaseService;
    std::shared_ptr<Swrve::ISwrveService> _swrveService;
    bool _wasPurchaseAttempted = false;
};

} // namespace Quillmoor::Fablegrove::Store
