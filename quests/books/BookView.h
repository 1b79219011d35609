#pragma once

#include "economy/books/IBook.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Subscription.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

#include <functional>
#include <memory>

namespace Quillmoor::Fablegrove::Books {

namespace Detail {
struct BookViewRuntime {
    std::shared_ptr<const IBook> book;
    Platform::Core::Subscription clicked;
};
} // namespace Detail

// The root of every book cover template: the book's progress on a bar, a light that plays over the cover,
// and the cover's button.
class BookView final : public Platform::Engine::ComponentT<BookView> {
public:
    static constexpr const char* LightAnimation = "active";

    // Set by whoever builds the cover template.
    Platform::Engine::Ref<Platform::Ui::Slider> Progress;
    Platform::Engine::Ref<Platform::Anim::SkeletonGraphic> AnimationLight;
    // Its click is OnButtonClick.
    Platform::Engine::Ref<Platform::Ui::Button> Button;

    // Set by the view that shows the cover (the book panel, a bookshelf item); replaced by the next one.
    Platform::Engine::PerInstance<std::function<void()>> BookClicked;

    const std::shared_ptr<const IBook>& Book() const { return _runtime.book; }

    // Keeps the book and puts its progress on the bar (above 1 for a book past its end; the bar's range applies).
    void SetData(std::shared_ptr<const IBook> book);
    // Where the progress bar is (the cover's own transform without one).
    Platform::Engine::Transform& ProgressLocation() const;
    // Plays the light once; completes when it has played (at once without a light).
    Platform::Tasks::Task<> PlayLightAnimation(Platform::Tasks::CancellationToken cancellationToken);
    void OnButtonClick();

    // Progress / MaxProgress in single precision, not bounded; a book whose maximum is 0 or less needs no
    // progress and reads as complete (1).
    static float ProgressRatio(const IBook& book);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Engine::PerInstance<Detail::BookViewRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Books
