#pragma once

#include "board/merge/IItemState.h"
#include "board/merge/IMergeModel.h"
#include "board/merge/IMergeService.h"
#include "board/merge/ItemView.h"
#include "board/merge/MergeItemView.h"
#include "economy/hud/CurrencyValueView.h"
#include "framework/common/bases/AView.h"
#include "framework/customtime/API/IGameClock.h"
#include "platform/core/Event.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/render/Text.h"
#include "platform/ui/Button.h"
#include "presentation/dialogs/IDialogService.h"

#include <memory>
#include <optional>
#include <vector>

namespace Quillmoor::Fablegrove::Merge {

namespace Detail {
struct ItemInfoViewRuntime {
    std::shared_ptr<IItemState> item;
    // The tick's subscription while a bubble is shown.
    std::optional<Platform::Core::Subscription> oneSecondTicked;
    std::vector<Platform::Core::Subscription> buttons;
};
} // namespace Detail

// The panel of the selected board item: its icon and name, the item as it looks on the board, and what can
// be done with it: unlock it for its price, sell it, speed a lootbox up, the seconds until a bubble opens,
// and an info dialog. The board view feeds it the selected item and answers its unlock, sell and speed-up
// buttons, which show only while their action applies.
class ItemInfoView final : public Platform::Engine::ComponentT<ItemInfoView, Common::AView> {
public:
    static constexpr const char* BlockerInfoDialogAddress = "BlockerInfoDialog";

    void Init(std::shared_ptr<Dialogs::IDialogService> dialogService, std::shared_ptr<IMergeModel> mergeModel,
              std::shared_ptr<IMergeService> mergeService, std::shared_ptr<CustomTime::API::IGameClock> clock);
    using InjectMethods = Platform::Di::Extend<Common::AView::InjectMethods, &ItemInfoView::Init>;

    // Set by whoever builds the panel; the price displays sit on their buttons.
    Platform::Engine::Ref<Platform::Ui::Button> ButtonInfo;
    Platform::Engine::Ref<ItemView> ItemIcon;
    // A display instance of its own (not from the pool), never selected, taking no touches.
    Platform::Engine::Ref<MergeItemView> MergeItem;
    Platform::Engine::Ref<Hud::CurrencyValueView> UnlockValue;
    Platform::Engine::Ref<Hud::CurrencyValueView> SellValue;
    Platform::Engine::Ref<Hud::CurrencyValueView> SpeedUp;
    Platform::Engine::Ref<Platform::Ui::Button> ButtonUnlock;
    Platform::Engine::Ref<Platform::Ui::Button> ButtonSell;
    Platform::Engine::Ref<Platform::Ui::Button> ButtonSpeedUp;
    Platform::Engine::Ref<Platform::Engine::GameObject> NoItemSelected;
    // A second sell display, for a sell price of nothing; never shown while selling needs a price.
    Platform::Engine::Ref<Platform::Engine::GameObject> ZeroSellValue;
    Platform::Engine::Ref<Platform::Render::Text> TimeToActivate;

    Platform::Engine::PerInstance<Platform::Core::Event<>> UnlockClicked;
    Platform::Engine::PerInstance<Platform::Core::Event<>> SellClicked;
    Platform::Engine::PerInstance<Platform::Core::Event<>> SpeedUpClicked;

    const std::shared_ptr<IItemState>& Item() const { return _runtime.item; }
    bool IsCountingDown() const { return _runtime.oneSecondTicked.has_value(); }

    void OnButtonUnlockClick() { UnlockClicked.Raise(); }
    void OnButtonSellClick() { SellClicked.Raise(); }
    void OnButtonSpeedUpClick() { SpeedUpClicked.Raise(); }
    // The item's info dialog: the blocker's, the item's chain, or the booster's own.
    void OnButtonInfoClick();

    // Shows the item, or the empty state for none.
    void SetData(std::shared_ptr<IItemState> item);
    // The seconds until the shown bubble opens, never below 0.
    void OnOneSecondTicked();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static void SetShown(const Platform::Engine::Component* display, bool shown);

    std::shared_ptr<Dialogs::IDialogService> _dialogService;
    std::shared_ptr<IMergeModel> _mergeModel;
    std::shared_ptr<IMergeService> _mergeService;
    std::shared_ptr<CustomTime::API::IGameClock> _clock;
    Platform::Engine::PerInstance<Detail::ItemInfoViewRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Merge
