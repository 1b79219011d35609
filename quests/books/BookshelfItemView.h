#pragma once

#include "economy/books/IBook.h"
#include "framework/common/bases/TemplateView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/render/Text.h"

#include <functional>
#include <memory>
#include <string>

namespace Quillmoor::Fablegrove::Books {

namespace Detail {
struct BookshelfItemViewRuntime {
    std::shared_ptr<const IBook> book;
};
} // namespace Detail

// One book on the bookshelf: its cover (the book's template, loaded by its BookAsset), its progress as a
// percentage and the layer that shows while it is selected.
class BookshelfItemView final : public Platform::Engine::ComponentT<BookshelfItemView, Common::TemplateView> {
public:
    // Set by whoever builds the bookshelf; either may be left out.
    Platform::Engine::Ref<Platform::Render::Text> TextProgress;
    Platform::Engine::Ref<Platform::Engine::GameObject> LayerPlay;

    // Set by the bookshelf; a tap on the cover raises it with this item.
    Platform::Engine::PerInstance<std::function<void(BookshelfItemView&)>> BookClicked;

    const std::shared_ptr<const IBook>& Book() const { return _runtime.book; }

    // Keeps the book, loads its cover and shows its progress and whether it is selected.
    void SetData(std::shared_ptr<const IBook> book, bool isSelected);
    void UpdateSelected(bool isSelected);
    void OnButtonClick();

    // "{percent}%": the progress clamped to the whole book, rounded down; a book without a maximum is 100%.
    static std::string ProgressText(const IBook& book);

protected:
    void OnTemplateInstantiated(Platform::Engine::GameObject& instance) override;

private:
    Platform::Engine::PerInstance<Detail::BookshelfItemViewRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Books
