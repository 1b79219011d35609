/*
 * Builds the star panel and the dust panel from UI objects, sprites and animators, and stores
 * pointers to those parts in the panels' view components. AddBuilderPanels puts one panel under
 * each of its two parents. Both panels get their star group from BuildStars, which fills in the
 * fields of the star view. The count labels start empty, so no number shows until one is set
 * through the view's text fields.
 */
#include "app/PanelSetup.h"

#include "app/UiParts.h"
#include "economy/panels/DustPanelView.h"
#include "economy/panels/StarPanelView.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/SoundGenerator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/RectTransform.h"
#include "platform/render/Image.h"
#include "platform/render/PlaceholderArt.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

#include <memory>
#include <string>

namespace Fablegrove::App {

using namespace Quillmoor::Fablegrove;
using namespace Platform::Engine;
namespace Art = Platform::Render::PlaceholderArt;
using Panels::DustPanelView;

namespace {

const Color StarInk = Color::FromBytes(255, 226, 120);
const Color DustInk = Color::FromBytes(255, 255, 255);

// With raycasts off, a picture laid over a button does not take the taps meant for it.
Platform::Render::Image& AddImage(GameObject& object, std::shared_ptr<const Platform::Render::Sprite> sprite) {
    auto& image = object.AddComponent<Platform::Render::Image>();
    image.Sprite = std::move(sprite);
    image.RaycastTarget = false;
    return image;
}

// The star count with the star icon on a plate; the whole plate is the button.
Panels::StarPanelView& BuildStars(Panels::StarPanelView& panel, GameObject& plate) {
    // The plate has to take raycasts because the button sits on this same object and the icon
    // above it ignores them.
    auto& background = SlicedImage(plate, Art::Button("blue"));
    background.RaycastTarget = true;
    panel.ButtonStar = &plate.AddComponent<Platform::Ui::Button>();
    AddImage(UiObject("Icon", plate, {-62.f, 4.f}, {92.f, 92.f}), Art::CurrencyIcon(Art::Currency::Star));
    auto& count = UiObject("Count", plate, {40.f, 4.f}, {120.f, 70.f});
    panel.TextStar = &Label(count, "", 52.f, StarInk);
    return panel;
}

void AddStarPanel(GameObject& parent, Vector2 position) {
    auto& root = UiObject("StarPanel", parent, position, {280.f, 120.f});
    BuildStars(root.AddComponent<Panels::StarPanelView>(), root);
}

// The stars on the left, then the dust bar with its counter, the dust icon at the bar's end where flying
// dust lands.
void AddDustPanel(GameObject& parent, Vector2 position) {
    auto& root = UiObject("DustPanel", parent, position, {820.f, 160.f});
    SlicedImage(root, Art::Panel("dark"));
    auto& panel = root.AddComponent<DustPanelView>();
    // DustPanelView is passed as a StarPanelView here, so the base view's button and text must be
    // set on this child plate, not on the dust panel's root. The groups sit side by side: the
    // stars end at -252 + 130 = -122 and the bar starts at 78 - 180 = -102.
    BuildStars(panel, UiObject("Stars", root, {-252.f, 0.f}, {260.f, 116.f}));

    // Shows the dust; the player does not drag it.
    auto& slider = ReadOnlyBar(root, "Bar", {78.f, 0.f}, {360.f, 56.f}, Color::FromBytes(64, 132, 232));
    auto& bar = slider.GetGameObject();
    panel.ProgressDust = &slider;
    panel.AnimatorProgress = &bar.AddComponent<Platform::Anim::Animator>(
        PulseController("DustBar", {{DustPanelView::CollectTrigger, 0.06f}}, DustPanelView::RollUpTime));

    auto& counter = UiObject("Counter", bar, {0.f, 0.f}, {340.f, 56.f});
    panel.TextDust = &Label(counter, "", 36.f, DustInk);
    // The counter has an animator of its own on the bar's trigger name, so both must be triggered
    // for the two to pulse together.
    panel.AnimatorDustText = &counter.AddComponent<Platform::Anim::Animator>(
        PulseController("DustCounter", {{DustPanelView::CollectTrigger, 0.2f}}, 0.3f));

    auto& icon = UiObject("DustIcon", root, {318.f, 0.f}, {110.f, 110.f});
    AddImage(icon, Art::CurrencyIcon(Art::Currency::Dust));
    // Each direction of the exchange has its own trigger, and their amounts have opposite signs.
    panel.AnimatorDustIcon = &icon.AddComponent<Platform::Anim::Animator>(PulseController(
        "DustIcon", {{DustPanelView::DustToStarTrigger, 0.3f}, {DustPanelView::StarToDustTrigger, -0.15f}}, 0.25f));
    panel.OriginDust = &icon.GetTransform();

    const Platform::Audio::SoundGenerator sounds;
    panel.SfxDustAwarded = sounds.Whoosh();
    panel.SfxStarAwarded = sounds.Chime();
}

} // namespace

// The positions belong to different parents, so moving or hiding one group leaves the other panel
// alone.
void AddBuilderPanels(GameObject& home, Vector2 dustPosition, GameObject& reveal, Vector2 starPosition) {
    AddDustPanel(home, dustPosition);
    AddStarPanel(reveal, starPosition);
}

} // namespace Fablegrove::App
