/*
 * Builds the object trees for the books in code: a cover per table row, the bookshelf dialog and
 * the board screen's panel, with pointers from the views to the parts they drive.
 * RegisterBookTemplates hands over builder functions, not finished objects, and gives the asset
 * catalogue the same address as the template. AddBookPanel instead adds its parts directly to the
 * screen it receives. A cover stretches to its holder, so CoverSize is applied to the holders in
 * the panel and on the shelf and not to the cover itself.
 */
#include "app/BookSetup.h"

#include "app/SceneParts.h"
#include "app/UiParts.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/assets/Addressables.h"
#include "platform/audio/SoundGenerator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Templates.h"
#include "platform/render/Image.h"
#include "platform/render/PlaceholderArt.h"
#include "platform/render/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Slider.h"
#include "quests/books/BookPanelView.h"
#include "quests/books/BookView.h"
#include "quests/books/BookshelfDialogView.h"
#include "quests/books/BookshelfItemView.h"

#include <memory>
#include <string>

namespace Fablegrove::App {

using namespace Quillmoor::Fablegrove;
using namespace Platform::Engine;
namespace Art = Platform::Render::PlaceholderArt;

namespace {

// A cover as the board screen shows it; the bookshelf shows the same size, its preview larger.
constexpr Vector2 CoverSize = {220.f, 260.f};
// Applied to the preview's holder, so cover and percentage grow together: the 220 by 320 item
// shows at 286 by 416.
constexpr float PreviewScale = 1.3f;

const Color White = Color(1.f, 1.f, 1.f);
const Color BarInk = Color::FromBytes(255, 204, 64);
const Color Ink = Color::FromBytes(60, 50, 40);

// A shipped book's cover: its colour, the name on it and its picture.
struct CoverLook {
    // Serves as template key, catalogue address and name of the cover's root object, so it must be
    // unique in the table.
    const char* address;
    const char* name;
    const char* color;
    Art::Figure picture;
};
// A book needs a row here to get a cover. The registered builders keep references to these rows,
// so the table must stay in static storage.
constexpr CoverLook Covers[] = {
    {"Books/garden", "Garden", "green", Art::Figure::Flower},
    {"Books/orchard", "Orchard", "orange", Art::Figure::Basket},
};

// A cover fills whatever holds it: the book's colour with its name and picture, the progress bar along the
// bottom and a light that flashes over it. The whole cover is its button.
std::shared_ptr<GameObject> BuildCover(const CoverLook& look) {
    auto root = GameObject::CreateDetached<RectTransform>(look.address);
    Stretch(*root);
    // The root image takes the taps for the button on the same object, which makes the whole area
    // of the cover count.
    SlicedImage(*root, Art::Button(look.color)).RaycastTarget = true;
    auto& view = root->AddComponent<Books::BookView>();
    view.Button = &root->AddComponent<Platform::Ui::Button>();
    // The parts are stacked without overlap: title from 116 down to 68, picture from 68 to -60,
    // bar from -72 to -108, all inside the cover's half height of 130.
    auto& title = UiObject("Title", *root, {0.f, 92.f}, {196.f, 48.f});
    Label(title, look.name, 36.f, White).Bold = true;
    auto& picture = UiObject("Picture", *root, {0.f, 4.f}, {128.f, 128.f});
    AddImage(picture, Art::FigureSprite(look.picture)).PreserveAspect = true;
    view.Progress = &ReadOnlyBar(*root, "Progress", {0.f, -90.f}, {180.f, 36.f}, BarInk, true);
    // Created last so that it is drawn over the title, picture and bar.
    auto& light = GameObject::Create<RectTransform>("Light", *root);
    Stretch(light);
    view.AnimationLight =
        &AddSkeleton(light, FlashSkeleton("CoverLight", "idle", 0.f, {{Books::BookView::LightAnimation, 0.6f}}), "idle",
                     Art::Sparkle());
    return root;
}

// One book on the shelf: its cover, its progress under it and a gold frame while it is selected.
Books::BookshelfItemView& AddShelfItem(GameObject& parent, const std::string& name, Vector2 position, bool withFrame) {
    // The item is 60 taller than the cover. With the cover moved up by 30 it spans -100 to 160,
    // which leaves the strip below it for the percentage at -155 to -105.
    auto& item = UiObject(name, parent, position, {CoverSize.x, CoverSize.y + 60.f});
    auto& view = item.AddComponent<Books::BookshelfItemView>();
    auto& cover = UiObject("Cover", item, {0.f, 30.f}, CoverSize);
    // Root is an empty holder of cover size; no cover is built here.
    view.Root = &cover.GetTransform();
    auto& percent = UiObject("Percent", item, {0.f, -130.f}, {200.f, 50.f});
    view.TextProgress = &Label(percent, "", 38.f, Ink);
    view.TextProgress->Bold = true;
    // Without a frame LayerPlay is left unset, as in the dialog's preview. The frame is 24 larger
    // than the cover, so 12 show on each side, and it ignores taps so that they reach the cover
    // beneath.
    if (withFrame) {
        auto& frame = UiObject("Selected", item, {0.f, 30.f}, {CoverSize.x + 24.f, CoverSize.y + 24.f});
        SlicedImage(frame, Art::Panel("frame")).Color = BarInk;
        frame.GetComponent<Platform::Render::Image>()->RaycastTarget = false;
        view.LayerPlay = &frame;
    }
    return view;
}

// The bookshelf: the selected book's cover, title, caption and description above a row of every book.
std::shared_ptr<GameObject> BuildBookshelfDialog() {
    auto [root, frame] = BuildDialogFrame(Books::BookshelfDialogView::DialogAddress, {980.f, 1460.f});
    auto& dialog = root->AddComponent<Books::BookshelfDialogView>();
    auto& title = UiObject("Title", *frame, {0.f, 630.f}, {880.f, 80.f});
    dialog.TextTitle = &Label(title, "", 60.f, DialogTitleColor);
    dialog.TextTitle->Bold = true;
    auto& caption = UiObject("Caption", *frame, {0.f, 560.f}, {880.f, 50.f});
    dialog.TextCaption = &Label(caption, "", 40.f, DialogTextColor);

    // Scaled, the preview spans -393 to -107 across, just short of the description, which starts
    // at -100. A larger PreviewScale would make them overlap.
    auto& preview = UiObject("Preview", *frame, {-250.f, 300.f}, {CoverSize.x, CoverSize.y + 60.f});
    preview.GetTransform().SetLocalScale({PreviewScale, PreviewScale, 1.f});
    dialog.BookView = &AddShelfItem(preview, "Book", {0.f, 0.f}, false);
    auto& description = UiObject("Description", *frame, {160.f, 320.f}, {520.f, 300.f});
    dialog.TextDescription = &Label(description, "", 40.f, DialogTextColor);

    auto& shelf = UiObject("Shelf", *frame, {0.f, -170.f}, {900.f, 440.f});
    SlicedImage(shelf, Art::Panel("light")).RaycastTarget = false;
    auto& books = UiObject("Books", shelf, {0.f, 0.f}, {880.f, 400.f});
    auto& row = books.AddComponent<Platform::Ui::GridLayoutGroup>();
    // Must equal the item size set in AddShelfItem. Three cells and two gaps take 3 * 220 + 2 * 40
    // = 740 of the 880 available.
    row.CellSize = {CoverSize.x, CoverSize.y + 60.f};
    row.Spacing = {40.f, 20.f};
    row.ConstraintCount = 3;
    row.CenterRows = true;
    // The position is zero because the grid places its children. This item has the selection
    // frame, unlike the preview.
    dialog.BookViews = {&AddShelfItem(books, "BookItem", {0.f, 0.f}, true)};
    auto& hint = UiObject("Hint", *frame, {0.f, -450.f}, {880.f, 50.f});
    Label(hint, "Tap a book to look inside, tap it again to play it", 34.f, DialogTextColor);

    auto close = TextButton(*frame, "Close", {0.f, -600.f}, {320.f, 110.f}, "blue", "Close");
    close.object.AddComponent<CloseDialogButton>().Dialog = &dialog;
    const Platform::Audio::SoundGenerator sounds;
    dialog.SfxOpen = sounds.Whoosh();
    dialog.SfxReturn = sounds.Click();
    return root;
}

} // namespace

// Has to run before a cover or the dialog is requested by its address.
void RegisterBookTemplates() {
    auto& catalogue = Platform::Assets::Addressables::Catalogue();
    for (const auto& look : Covers) {
        // The lambda holds a reference to the row, not a copy; it stays valid after this function
        // returns because Covers is static.
        Templates::Register(look.address, [&look] { return BuildCover(look); });
        catalogue.RegisterEngineTemplate(look.address, look.address);
    }
    Templates::Register(Books::BookshelfDialogView::DialogAddress, &BuildBookshelfDialog);
    catalogue.RegisterEngineTemplate(Books::BookshelfDialogView::DialogAddress,
                                     Books::BookshelfDialogView::DialogAddress);
}

void AddBookPanel(GameObject& screen) {
    auto& panel = UiObject("BookPanel", screen, {0.f, 0.f}, CoverSize);
    Rect(panel).SetAnchors({1.f, 1.f}, {1.f, 1.f});
    // The position is that of the panel's centre, measured from the top right corner: (-130, -265)
    // puts its right edge 20 and its top edge 135 from the screen's edges.
    Rect(panel).SetAnchoredPosition({-20.f - CoverSize.x / 2.f, -135.f - CoverSize.y / 2.f});
    auto& view = panel.AddComponent<Books::BookPanelView>();
    // The cover goes under the sphere, which swells over its bar.
    auto& cover = GameObject::Create<RectTransform>("Cover", panel);
    Stretch(cover);
    view.Root = &cover.GetTransform();
    view.Animator = &panel.AddComponent<Platform::Anim::Animator>(
        PulseController("BookPanel", {{Books::BookPanelView::ProgressTrigger, 0.12f}}, 0.5f));
    // The height of -90 repeats the progress bar's place in BuildCover; move both together or the
    // sphere leaves the bar.
    auto& sphere = UiObject("Sphere", panel, {0.f, -90.f}, {150.f, 150.f});
    view.AnimationSphere =
        &AddSkeleton(sphere, FlashSkeleton("BookSphere", "idle", 0.f, {{Books::BookPanelView::SphereAnimation, 0.8f}}),
                     "idle", Art::Sparkle());
    // The flash is white; the sphere glows in the bar's gold.
    view.AnimationSphere->Color = BarInk;
    // Off at the start, so the sphere does not cover the bar while nothing is progressing.
    sphere.SetActive(false);
    view.SfxProgress = Platform::Audio::SoundGenerator().Success();
}

} // namespace Fablegrove::App
