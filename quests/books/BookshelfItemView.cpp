/*
 * Shows one book as a shelf item and passes taps on its cover to the shelf. SetData stores the
 * book and asks the base for the cover template; OnTemplateInstantiated then fills the new cover
 * from the stored book and routes its click through OnButtonClick to BookClicked.
 */
#include "quests/books/BookshelfItemView.h"

#include "framework/common/extensions/SceneObjectExtensions.h"
#include "framework/common/extensions/TextExtensions.h"
#include "quests/books/BookView.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Quillmoor::Fablegrove::Books {

std::string BookshelfItemView::ProgressText(const IBook& book) {
    const float ratio = std::clamp(BookView::ProgressRatio(book), 0.f, 1.f);
    const float percent = ratio * 100.f;
    // Rounding down keeps 100% for finished books: 199 of 200 gives 99.5 and reads "99%", while 12
    // of 10 is clamped to "100%".
    std::string text = std::to_string(static_cast<int>(std::floor(percent)));
    text += "%";
    return text;
}

void BookshelfItemView::SetData(std::shared_ptr<const IBook> book, bool isSelected) {
    // The book is stored before the template is requested, because OnTemplateInstantiated reads it
    // from here.
    _runtime.book = std::move(book);
    const auto& shown = _runtime.book;
    TemplateView::SetData(shown ? shown->BookAsset() : std::string());
    if (shown && TextProgress) {
        Common::TextExtensions::SetTextSafe(TextProgress.Get(), ProgressText(*shown));
    }
    UpdateSelected(isSelected);
}

void BookshelfItemView::UpdateSelected(bool isSelected) {
    Common::SceneObjectExtensions::SafeSetActive(LayerPlay.Get(), isSelected);
}

void BookshelfItemView::OnButtonClick() {
    if (BookClicked) {
        BookClicked(*this);
    }
}

void BookshelfItemView::OnTemplateInstantiated(Platform::Engine::GameObject& instance) {
    auto* cover = instance.GetComponent<BookView>();
    if (!cover) {
        return;
    }
    cover->SetData(_runtime.book);
    cover->BookClicked = [this] { OnButtonClick(); };
}

} // namespace Quillmoor::Fablegrove::Books
