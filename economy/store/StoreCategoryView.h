#pragma once

#include "economy/store/StoreItemView.h"
#include "economy/store/StoreRecords.h"
#include "framework/common/bases/AView.h"
#include "platform/core/Subscription.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/render/Text.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Quillmoor::Fablegrove::Store {

namespace Detail {
struct StoreCategoryRuntime {
    std::vector<Platform::Core::Subscription> iconLoaded;
};
} // namespace Detail

// A category of the store: its heading and its available entries in a row, by priority. Reports a press
// of an entry, and once, when every entry's icon has loaded.
class StoreCategoryView final : public Platform::Engine::ComponentT<StoreCategoryView, Common::AView> {
public:
    // Set by whoever builds the template; the first entry view is the template of the others, laid out
    // from it to the right with ItemSpacing between them.
    Platform::Engine::Ref<Platform::Render::Text> TextName;
    std::vector<Platform::Engine::Ref<StoreItemView>> ItemViews;
    float ItemSpacing = 20.f;

    Platform::Engine::PerInstance<std::function<void(const IStoreItem&)>> ItemSelected;
    Platform::Engine::PerInstance<std::function<void()>> ItemsLoaded;

    void SetData(const IStoreCategory& category);
    void OnItemSelected(const IStoreItem& item);
    void OnIconLoaded();

    // Entries whose icon has not loaded yet.
    std::int32_t ItemsCount() const { return _itemsCount; }

    // The available entries by priority, equal priorities in their order.
    static std::vector<std::shared_ptr<const IStoreItem>> ShownItems(const IStoreCategory& category);

protected:
    void OnDestroy() override;

private:
    std::int32_t _itemsCount = 0;
    Platform::Engine::PerInstance<Detail::StoreCategoryRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Store
