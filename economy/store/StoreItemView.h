#pragma once

#include "economy/hud/CurrencyValueView.h"
#include "economy/store/StoreRecords.h"
#include "framework/common/bases/IconView.h"
#include "platform/core/Subscription.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/render/Text.h"
#include "platform/ui/Button.h"

#include <functional>
#include <memory>
#include <string>

namespace Quillmoor::Fablegrove::Store {

namespace Detail {
// What an entry's view learns while it runs; a copy starts without it.
struct StoreItemRuntime {
    std::shared_ptr<const IStoreItem> item;
    Platform::Core::Subscription clicked;
};
} // namespace Detail

// One entry of the store: its icon, title, the currency it grants and its price (in a game currency, or
// as the real-money text); its button reports the entry.
class StoreItemView final : public Platform::Engine::ComponentT<StoreItemView, Common::IconView> {
public:
    // Set by whoever builds the template.
    Platform::Engine::Ref<Platform::Render::Text> TextTitle;
    Platform::Engine::Ref<Platform::Render::Text> TextReal;
    Platform::Engine::Ref<Hud::CurrencyValueView> PriceView;
    Platform::Engine::Ref<Hud::CurrencyValueView> RewardView;
    // The button on the view's own object when unset.
    Platform::Engine::Ref<Platform::Ui::Button> Button;

    // The category's handler of a press; one at a time, replaced by the next.
    Platform::Engine::PerInstance<std::function<void(const IStoreItem&)>> ItemSelected;

    const std::shared_ptr<const IStoreItem>& Item() const { return _runtime.item; }
    // Shows the entry; none clears the icon.
    void SetData(std::shared_ptr<const IStoreItem> item);
    void OnButtonClick();

    // The real-money price as plain decimal text: 4.99 shows as 4.99.
    static std::string FormatRealPrice(double price);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Engine::PerInstance<Detail::StoreItemRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Store
