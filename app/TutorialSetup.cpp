#include "app/TutorialSetup.h"

#include "app/GameSetup.h"
#include "app/SceneParts.h"
#include "app/UiParts.h"
#include "economy/tutorial/NullTutorialService.h"
#include "economy/tutorial/TutorialService.h"
#include "economy/tutorial/TutorialServiceDebugger.h"
#include "economy/tutorial/TutorialStepProxy.h"
#include "framework/common/bases/AProjectContextMonoInstaller.h"
#include "platform/assets/Addressables.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/core/Subscription.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Templates.h"
#include "platform/render/Image.h"
#include "platform/render/PlaceholderArt.h"
#include "platform/render/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/GraphicRaycaster.h"
#include "quests/hint/HintMonoInstaller.h"
#include "quests/tutorial/MergeItemsTutorialView.h"
#include "quests/tutorial/QuestCompleteTutorialView.h"
#include "quests/tutorial/TutorialInstaller.h"

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace Fablegrove::App {

using namespace Quillmoor::Fablegrove;
using namespace Platform::Engine;
namespace Art = Platform::Render::PlaceholderArt;
using Tutorial::TutorialType;

namespace {

// Above the HUD (50), the bag (55) and the flying tokens (90), under the dialogs (100).
constexpr int TutorialSortingOrder = 95;

const Color Ink = Color::FromBytes(60, 50, 40);
const Color Skin = Color::FromBytes(255, 222, 186);
const Color Outline = Color::FromBytes(120, 84, 60);

// What the player reads for a step, where its bubble stands on the screen (from the centre of the 1080 x
// 1920 screen), and whether the step is completed by reading it (an OK button) or by what it asks for. A
// step completed by its OK alone holds the screen until it is read: nothing else would take it away.
struct StepLook {
    TutorialType step;
    const char* address;
    const char* text;
    Vector2 position;
    Vector2 size;
    bool completedByOk;
    // Which hand the step carries: none, the merge step's or the quest step's.
    enum class Hand { None, Merge, Quest } hand = Hand::None;
    // A dim backdrop that takes every touch until the OK.
    bool holdsScreen = false;
};

const StepLook Steps[] = {
    {TutorialType::GameRules, "Tutorial/GameRules",
     "Welcome to the garden! Spend stars to build it up, and earn stars by merging items on the board.",
     {0.f, 250.f}, {780.f, 330.f}, true, StepLook::Hand::None, true},
    {TutorialType::BuilderStars, "Tutorial/BuilderStars",
     "You have stars! Tap Build, then a star price, to build the garden.",
     {-250.f, -300.f}, {520.f, 200.f}, false},
    {TutorialType::BuilderScroll, "Tutorial/BuilderScroll", "Swipe the garden sideways to see what else to build.",
     {0.f, -320.f}, {720.f, 140.f}, false},
    {TutorialType::BuilderPlay, "Tutorial/BuilderPlay", "Out of stars? Tap Play and merge on the board to earn more.",
     {200.f, -240.f}, {560.f, 250.f}, true},
    {TutorialType::StarPanel, "Tutorial/StarPanel", "The stars you earn land here. Spend them with Build.",
     {0.f, -180.f}, {700.f, 250.f}, true},
    {TutorialType::DropMachine, "Tutorial/DropMachine", "Tap the machine for new items.", {370.f, -880.f},
     {320.f, 150.f}, false},
    {TutorialType::MergeItems, "Tutorial/MergeItems", "Drag an item onto one just like it to merge them.",
     {-50.f, -590.f}, {780.f, 200.f}, false, StepLook::Hand::Merge},
    {TutorialType::QuestComplete, "Tutorial/QuestComplete", "Drag an item a quest wants onto its card.",
     {-50.f, -590.f}, {780.f, 200.f}, false, StepLook::Hand::Quest},
};

// Completes the step when its OK button is clicked.
class CompleteStepButton final : public ComponentT<CompleteStepButton> {
public:
    Ref<Tutorial::TutorialStepProxy> Proxy;
    TutorialType Step = TutorialType::GameRules;

protected:
    void Awake() override {
        if (auto* button = GetComponent<Platform::Ui::Button>()) {
            _click = button->OnClick.Subscribe([this] {
                if (Proxy) {
                    Proxy->CompleteStep(Step);
                }
            });
        }
    }

private:
    PerInstance<Platform::Core::Subscription> _click;
};

// A rounded piece of the hand with a darker rim. The hand lies over the very items it points at, so it
// takes no touches.
void HandPart(GameObject& hand, const std::string& name, Vector2 position, Vector2 size) {
    for (const auto& [suffix, grow, color] : {std::tuple{"Rim", 8.f, Outline}, std::tuple{"", 0.f, Skin}}) {
        auto& piece = UiObject(name + suffix, hand, position, {size.x + grow, size.y + grow});
        auto& image = SlicedImage(piece, Art::RoundedRect());
        image.Color = color;
        image.RaycastTarget = false;
    }
}

// A pointing hand whose fingertip is the object's own point, with a soft ring where it touches.
GameObject& BuildHand(GameObject& root) {
    auto& hand = UiObject("Hand", root, {0.f, 0.f}, {0.f, 0.f});
    auto& touch = UiObject("Touch", hand, {0.f, 0.f}, {90.f, 90.f});
    AddImage(touch, Art::Circle()).Color = Color(1.f, 1.f, 1.f, 0.45f);
    HandPart(hand, "Palm", {18.f, -118.f}, {96.f, 100.f});
    HandPart(hand, "Thumb", {-40.f, -112.f}, {34.f, 64.f});
    HandPart(hand, "Finger", {0.f, -48.f}, {34.f, 96.f});
    return hand;
}

// The bubble with the step's words and, for the steps read and done, its OK button.
void BuildBubble(GameObject& parent, const StepLook& look) {
    auto& bubble = UiObject("Bubble", parent, look.position, look.size);
    SlicedImage(bubble, Art::Panel("light")).RaycastTarget = false;
    auto& text = UiObject("Text", bubble, {0.f, look.completedByOk ? 40.f : 0.f},
                          {look.size.x - 4.f * PanelRim, look.size.y - (look.completedByOk ? 100.f : 2.f * PanelRim)});
    Label(text, look.text, 38.f, Ink);
    if (look.completedByOk) {
        auto& proxy = parent.AddComponent<Tutorial::TutorialStepProxy>();
        auto ok = TextButton(bubble, "Ok", {0.f, -look.size.y / 2.f + 56.f}, {200.f, 84.f}, "green", "OK", 40.f);
        auto& complete = ok.object.AddComponent<CompleteStepButton>();
        complete.Proxy = &proxy;
        complete.Step = look.step;
    }
}

// A hand's step: the bubble and the hand in one content, shown once the hand knows where to go.
template <class TView>
void AddHand(GameObject& root, const StepLook& look) {
    auto& view = root.AddComponent<TView>();
    auto& content = GameObject::Create<RectTransform>("Content", root);
    Stretch(content);
    BuildBubble(content, look);
    view.Target = &BuildHand(content).GetTransform();
    view.Content = &content;
    content.SetActive(false);
}

std::shared_ptr<GameObject> BuildStep(const StepLook& look) {
    auto root = GameObject::CreateDetached<RectTransform>(look.address);
    Stretch(*root);
    if (look.holdsScreen) {
        auto& backdrop = GameObject::Create<RectTransform>("Backdrop", *root);
        Stretch(backdrop);
        AddImage(backdrop, Art::White(), true).Color = Color::Black().WithAlpha(DialogBackdropAlpha);
    }
    switch (look.hand) {
    case StepLook::Hand::Merge:
        AddHand<Tutorial::MergeItemsTutorialView>(*root, look);
        break;
    case StepLook::Hand::Quest:
        AddHand<Tutorial::QuestCompleteTutorialView>(*root, look);
        break;
    case StepLook::Hand::None:
        BuildBubble(*root, look);
        break;
    }
    return root;
}

// Outside production the screens that ask for steps get the tutorial that shows nothing.
class TutorialStandInInstaller final : public ComponentT<TutorialStandInInstaller, Common::AProjectContextMonoInstaller> {
protected:
    void InstallCommonBindings() override {
        if (!IsProductionProjectContext()) {
            Container().BindInterfacesTo<Tutorial::NullTutorialService>().AsSingle();
        }
    }
};

} // namespace

void RegisterTutorialTemplates() {
    auto& catalogue = Platform::Assets::Addressables::Catalogue();
    for (const auto& look : Steps) {
        Templates::Register(look.address, [&look] { return BuildStep(look); });
        catalogue.RegisterEngineTemplate(look.address, look.address);
    }
}

void AddTutorialToProjectContext(GameObject& projectContext, GameObject& debug) {
    auto& canvas = Overlay("TutorialCanvas", projectContext, TutorialSortingOrder);
    canvas.AddComponent<Platform::Ui::GraphicRaycaster>();
    auto& root = GameObject::Create<RectTransform>("TutorialRoot", canvas);
    Stretch(root);

    std::vector<Tutorial::TutorialService::Config::Entry> entries;
    for (const auto& look : Steps) {
        entries.push_back({look.step, Platform::Assets::AssetReference(look.address), &root.GetTransform()});
    }
    projectContext.AddComponent<Tutorial::TutorialInstaller>().StepsConfig =
        Tutorial::TutorialService::Config(std::move(entries));
    projectContext.AddComponent<TutorialStandInInstaller>();
    projectContext.AddComponent<Hint::HintMonoInstaller>().SettingsJson = ShippedText(HintSettingsPath, true);

    // The tutorial service exists in production contexts only.
    if (Common::AProjectContextMonoInstaller::FindProductionFlag()) {
        debug.AddComponent<Tutorial::TutorialServiceDebugger>();
    }
}

} // namespace Fablegrove::App
