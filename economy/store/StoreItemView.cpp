/*
 * Fills one store entry's view from its record and passes button presses on. SetData shows the
 * icon and title, then the reward and price taken from the linked product, and keeps the record in
 * _runtime. A later press hands that same record to ItemSelected. Start makes the click
 * subscription and OnDestroy ends it.
 */
#include "economy/store/StoreItemView.h"

#include "economy/balance/BalanceExtensions.h"
#include "framework/common/extensions/TextExtensions.h"
#include "platform/engine/GameObject.h"

#include <charconv>
#include <system_error>

namespace Quillmoor::Fablegrove::Store {

void StoreItemView::Start() {
    IconView::Start();
    auto* button = Button ? Button.Get() : GetComponent<Platform::Ui::Button>();
    if (button) {
        // The handler captures this view, so the subscription is kept in _runtime for OnDestroy to
        // dispose.
        _runtime.clicked = button->OnClick.Subscribe([this] { OnButtonClick(); });
    }
}

void StoreItemView::OnDestroy() {
    _runtime.clicked.Dispose();
    IconView::OnDestroy();
}

void StoreItemView::SetData(std::shared_ptr<const IStoreItem> item) {
    _runtime.item = std::move(item);
    const auto* entry = _runtime.item.get();
    if (!entry) {
        IconView::SetData("");
        return;
    }
    IconView::SetData(entry->IconAsset());
    Common::TextExtensions::SetTextSafe(TextTitle.Get(), entry->Title());
    // Only entries linked to their product are shown.
    const auto* product = entry->Product();
    if (!product) {
        return;
    }
    const auto* reward = product->Reward();
    if (auto* rewardView = RewardView.Get()) {
        // HasCurrency is checked first because Currency() is dereferenced below; a product without
        // a currency reward hides the reward view.
        const bool hasCurrency = reward && reward->HasCurrency();
        rewardView->GetGameObject().SetActive(hasCurrency);
        if (hasCurrency) {
            rewardView->SetCurrencyValue(Balance::BalanceExtensions::Merge(&*reward->Currency()));
        }
    }
    // The price view and the real-money text exclude each other: a virtual price activates the
    // first, any other price type the second.
    const bool isVirtual = product->PriceType() == Purchase::ProductPriceType::Virtual;
    if (auto* priceView = PriceView.Get()) {
        priceView->SetCurrencyValue(*product);
        priceView->GetGameObject().SetActive(isVirtual);
    }
    if (auto* real = TextReal.Get()) {
        real->GetGameObject().SetActive(!isVirtual);
        if (!isVirtual) {
            real->Value = FormatRealPrice(product->PriceValue());
        }
    }
}

void StoreItemView::OnButtonClick() {
    if (ItemSelected && _runtime.item) {
        ItemSelected(*_runtime.item);
    }
}

std::string StoreItemView::FormatRealPrice(double price) {
    // The shortest text that reads back as the same price, without exponent for any price a store asks.
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, price);
    // to_chars writes no terminator, so the returned end pointer bounds the string: 5.0 gives "5".
    // A failed conversion gives an empty string.
    return error == std::errc() ? std::string(text, end) : std::string();
}

} // namespace Quillmoor::Fablegrove::Store
