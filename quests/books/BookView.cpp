/*
 * Connects one book to its cover: SetData stores the book and moves the bar, and the click
 * subscribed in Awake goes out through BookClicked until OnDestroy ends the subscription.
 */
#include "quests/books/BookView.h"

#include "framework/common/animation/SkeletonAnimationExtensions.h"

#include <utility>

namespace Quillmoor::Fablegrove::Books {

float BookView::ProgressRatio(const IBook& book) {
    const auto maxProgress = book.MaxProgress();
    if (maxProgress <= 0) {
        return 1.f;
    }
    // Both casts come before the division, since integer division would turn 3 of 4 into 0 instead
    // of 0.75.
    return static_cast<float>(book.Progress()) / static_cast<float>(maxProgress);
}

void BookView::Awake() {
    if (auto* button = Button.Get()) {
        _runtime.clicked = button->OnClick.Subscribe([this] { OnButtonClick(); });
    }
}

void BookView::OnDestroy() {
    _runtime.clicked.Dispose();
}

void BookView::SetData(std::shared_ptr<const IBook> book) {
    if (book) {
        if (auto* bar = Progress.Get()) {
            bar->SetValueWithoutNotify(ProgressRatio(*book));
        }
    }
    // The move comes last because the ratio above still reads the book. A null book is stored too
    // and leaves the bar where it was.
    _runtime.book = std::move(book);
}

Platform::Engine::Transform& BookView::ProgressLocation() const {
    auto* bar = Progress.Get();
    return bar ? bar->GetTransform() : GetTransform();
}

Platform::Tasks::Task<> BookView::PlayLightAnimation(Platform::Tasks::CancellationToken cancellationToken) {
    return Common::SkeletonAnimationExtensions::WaitForAnimation(AnimationLight.Get(), LightAnimation,
                                                                 std::move(cancellationToken));
}

void BookView::OnButtonClick() {
    if (BookClicked) {
        BookClicked();
    }
}

} // namespace Quillmoor::Fablegrove::Books
