/*
 * Drives sprite-based buttons and toggles through simulated pointer input and checks the sprite,
 * colour, selection and click count that result. A camera ten units in front of the origin turns
 * world points into screen points, the input helper feeds those to the event system, and the
 * raycaster finds the collider of the control under test. Effects of input are read after a step,
 * while effects of property setters are mostly read straight after the call. The derived fixture
 * adds a colour-fading button on top of the base one.
 */
#include "framework/common/ui/SpriteRendererSelectable.h"
#include "framework/common/ui/SpriteSelectable.h"
#include "platform/engine/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/Physics2DRaycaster.h"
#include "tests/platform/ui/UiFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Quillmoor::Fablegrove::Common;
using namespace Platform::Engine;
using Platform::Render::Sprite;
using Platform::Render::SpriteRenderer;

// Each call allocates a new sprite. The tests compare shared pointers, so two sprites differ by
// address and the name plays no part in the result.
std::shared_ptr<const Sprite> MakeSprite(const std::string& name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->Name = name;
    return sprite;
}

// World objects at the origin seen by a camera with a collider raycaster.
class SpriteControlsTest : public Platform::Testing::UiTest {
protected:
    // The member initialisers have already created cameraObject when this body runs, but camera
    // stays null until the component is added here. Screen() dereferences camera, so it can't be
    // used in a member initialiser.
    SpriteControlsTest() {
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<Camera>();
        cameraObject.AddComponent<Platform::Ui::Physics2DRaycaster>();
    }

    // The 2 x 2 collider is what the raycaster hits: a pointer at world (0, 0) lands on it and one
    // at (5, 5) misses. The renderer gets ownSprite before the caller adds a control, which makes
    // it the look the tests expect back once a press ends.
    GameObject& MakeWorldObject(const std::string& name) {
        auto& object = GameObject::Create(name);
        object.AddComponent<Platform::Ui::BoxCollider2D>().Size = {2, 2};
        object.AddComponent<SpriteRenderer>().Sprite = ownSprite;
        return object;
    }

    // The input helper takes screen positions, so the tests state their points in world units and
    // convert them here. The depth from the camera is dropped.
    Vector2 Screen(Vector2 world) const { return camera->WorldToScreenPoint(Vector3(world)).XY(); }

    GameObject& cameraObject = GameObject::Create("camera");
    Camera* camera = nullptr;
    const std::shared_ptr<const Sprite> ownSprite = MakeSprite("own");
    const std::shared_ptr<const Sprite> pressedSprite = MakeSprite("pressed");
    const std::shared_ptr<const Sprite> disabledSprite = MakeSprite("disabled");
};

TEST_F(SpriteControlsTest, ASpriteButtonShowsPressedOnlyWhileHeldInside) {
    auto& object = MakeWorldObject("button");
    auto& button = object.AddComponent<SpriteButton>();
    button.PressedSprite = pressedSprite;
    int clicks = 0;
    // The handler holds a reference to a local, so it must not be raised after this test body
    // ends.
    button.OnClick.Subscribe([&clicks] { ++clicks; }).Detach();
    auto* renderer = object.GetComponent<SpriteRenderer>();

    input->Press(0, Screen({0, 0}));
    input->Step();
    EXPECT_EQ(renderer->Sprite, pressedSprite);
    // World (5, 5) lies outside the collider while the button is still held. The look must go back
    // on leaving, before any release arrives.
    input->MoveTo(0, Screen({5, 5}));
    input->Step();
    EXPECT_EQ(renderer->Sprite, ownSprite) << "dragged out while held";
    // Releasing outside ends the press without a click, so the counter is still 0 and the full
    // click below brings it to exactly 1.
    input->Release(0);
    input->Step();
    EXPECT_EQ(renderer->Sprite, ownSprite);
    EXPECT_EQ(clicks, 0);

    input->Click(Screen({0, 0}));
    EXPECT_EQ(renderer->Sprite, ownSprite);
    EXPECT_EQ(clicks, 1);
}

// SpriteButton reacts to left, right and middle alike, both for its look and for selection.
// SpriteRendererButton differs: a right press leaves it unpressed.
TEST_F(SpriteControlsTest, AnyPointerButtonPressesASpriteButton) {
    auto& object = MakeWorldObject("button");
    auto& button = object.AddComponent<SpriteButton>();
    button.PressedSprite = pressedSprite;
    auto* renderer = object.GetComponent<SpriteRenderer>();
    using Platform::Ui::PointerButton;
    for (const auto pointerButton : {PointerButton::Left, PointerButton::Right, PointerButton::Middle}) {
        input->Press(0, Screen({0, 0}), pointerButton);
        input->Step();
        EXPECT_EQ(renderer->Sprite, pressedSprite) << static_cast<int>(pointerButton);
        EXPECT_EQ(eventSystem->CurrentSelectedGameObject(), &object) << static_cast<int>(pointerButton);
        input->Release(0);
        input->Step();
        EXPECT_EQ(renderer->Sprite, ownSprite) << static_cast<int>(pointerButton);
        // The press has selected the object. Clearing that here makes the selection check of the
        // next round depend on that round's own press.
        eventSystem->SetSelectedGameObject(nullptr);
    }
}

// PressedSprite is left unset, so the press has nothing to show and the renderer must keep
// ownSprite and not become empty.
TEST_F(SpriteControlsTest, AMissingStateSpriteKeepsTheCurrentOne) {
    auto& object = MakeWorldObject("button");
    object.AddComponent<SpriteButton>();
    input->Press(0, Screen({0, 0}));
    input->Step();
    EXPECT_EQ(object.GetComponent<SpriteRenderer>()->Sprite, ownSprite);
    input->Release(0);
    input->Step();
}

TEST_F(SpriteControlsTest, SwitchingInteractableOffShowsTheDisabledSpriteAndDropsTheSelection) {
    auto& object = MakeWorldObject("button");
    auto& button = object.AddComponent<SpriteButton>();
    button.DisabledSprite = disabledSprite;
    // The click is there to select the button. The ASSERT stops the test if that fails, because
    // the later check for a null selection would then prove nothing.
    input->Click(Screen({0, 0}));
    ASSERT_EQ(eventSystem->CurrentSelectedGameObject(), &object);

    // No step follows the setter, so the disabled sprite and the dropped selection must both be in
    // place when it returns. Switching back on restores ownSprite, which the control must have
    // kept while the disabled sprite was showing.
    button.SetInteractable(false);
    EXPECT_EQ(object.GetComponent<SpriteRenderer>()->Sprite, disabledSprite);
    EXPECT_EQ(eventSystem->CurrentSelectedGameObject(), nullptr);
    button.SetInteractable(true);
    EXPECT_EQ(object.GetComponent<SpriteRenderer>()->Sprite, ownSprite);
}

TEST_F(SpriteControlsTest, ASpriteToggleFlipsOnEveryClickAndShowsItsCheckMark) {
    auto& object = MakeWorldObject("toggle");
    // The check mark is a child without a collider of its own, so clicks reach the toggle through
    // the parent's collider. Its visibility is expressed as alpha, 0 for off and 1 for on.
    auto& check = GameObject::Create("check", object).AddComponent<SpriteRenderer>();
    auto& toggle = object.AddComponent<SpriteToggle>();
    toggle.Graphic = &check;
    std::vector<bool> values;
    toggle.OnValueChanged.Subscribe([&values](bool on) { values.push_back(on); }).Detach();
    // The toggle starts off, but the new renderer is not expected to be transparent until one
    // frame has run.
    Step();
    EXPECT_EQ(check.Color.a, 0.f) << "off from the first frame";

    input->Click(Screen({0, 0}));
    EXPECT_EQ(check.Color.a, 1.f);
    input->Click(Screen({0, 0}));
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_EQ(values, (std::vector<bool>{true, false}));

    // Two clicks have gone off to on to off, which recorded true and false. Setting false again is
    // no change, so the list must stay at two entries.
    toggle.SetIsOn(false);
    EXPECT_EQ(values.size(), 2u) << "setting the current value raises nothing";
}

// Adds a button that shows its state by tinting the renderer from white to blue over half a
// second. The base constructor runs first, so the camera and ownSprite exist when the button is
// built.
class SpriteRendererSelectableTest : public SpriteControlsTest {
protected:
    SpriteRendererSelectableTest() {
        auto& object = MakeWorldObject("selectable");
        button = &object.AddComponent<SpriteRendererButton>();
        renderer = object.GetComponent<SpriteRenderer>();
        // The colour block is copied, edited and handed back as a whole; edits to the local copy
        // reach the button through SetColors.
        auto colors = button->Colors();
        colors.NormalColor = {1.f, 1.f, 1.f, 1.f};
        colors.PressedColor = {0.f, 0.f, 1.f, 1.f};
        colors.FadeDuration = 0.5f;
        button->SetColors(colors);
        button->OnClick.Subscribe([this] { ++clicks; }).Detach();
    }

    SpriteRendererButton* button = nullptr;
    SpriteRenderer* renderer = nullptr;
    int clicks = 0;
};

// Red falls from 1 to 0 on the way from white to blue. After one step it must still be above 0,
// and 40 further steps outlast the 0.5 s fade, so the exact end colour can be compared.
TEST_F(SpriteRendererSelectableTest, APressFadesToThePressedColourAndAClickRaisesOnClick) {
    input->Press(0, Screen({0, 0}));
    input->Step();
    EXPECT_GT(renderer->Color.r, 0.f) << "fading, not there yet";
    input->Step(40);
    EXPECT_EQ(renderer->Color, (Color{0.f, 0.f, 1.f, 1.f}));
    input->Release(0);
    input->Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(SpriteRendererSelectableTest, DisabledAndEnabledAgainShowsTheNormalColourAtOnce) {
    input->Press(0, Screen({0, 0}));
    input->Step(40);
    // The pointer is still down here. Disabling must forget the press and put the normal colour
    // back inside the call, since no step runs before the check; enabling again then starts in
    // Normal even though no release was sent.
    button->SetEnabled(false);
    EXPECT_EQ(renderer->Color, Color::White());
    button->SetEnabled(true);
    EXPECT_EQ(renderer->Color, Color::White()) << "no fade";
    EXPECT_EQ(button->CurrentSelectionState(), Platform::Ui::SelectionState::Normal);
}

TEST_F(SpriteRendererSelectableTest, ASecondaryButtonPressChangesNothing) {
    // The press also places the pointer over the collider, so the state becomes Highlighted while
    // IsPressed stays false. The release that follows must not count as a click either.
    input->Press(0, Screen({0, 0}), Platform::Ui::PointerButton::Right);
    input->Step(40);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(button->CurrentSelectionState(), Platform::Ui::SelectionState::Highlighted) << "only the hover counts";
    EXPECT_EQ(renderer->Color, button->Colors().HighlightedColor);
    input->Release(0);
    input->Step();
    EXPECT_EQ(clicks, 0);
}

// With SpriteSwap the state's sprite is applied even when it is null, so ownSprite disappears as
// soon as the transition is set. SpriteButton keeps the current sprite in the same situation.
TEST_F(SpriteRendererSelectableTest, SpriteSwapShowsNoSpriteInTheNormalState) {
    SpriteState sprites;
    sprites.PressedSprite = pressedSprite;
    button->SetSpriteState(sprites);
    button->SetTransition(ExtendedTransition::SpriteSwap);
    EXPECT_EQ(renderer->Sprite, nullptr);
    input->Press(0, Screen({0, 0}));
    input->Step();
    EXPECT_EQ(renderer->Sprite, pressedSprite);
    input->Release(0);
    input->Step();
}

// The direction is divided by the larger of |x| and |y|, then scaled by half the size. For (2, 1)
// that gives (1, 0.5), and with half sizes 50 and 25 the point is (50, 12.5). The zero direction
// must give the centre without dividing by zero.
TEST_F(SpriteControlsTest, PointsOnTheRectangleEdgeScaleTheDirectionToItsLargerComponent) {
    auto& object = GameObject::Create<RectTransform>("rect");
    auto* rect = object.GetRectTransform();
    // A centred pivot puts the local origin in the middle of the rectangle, which is why the
    // expected points are symmetric around zero.
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({100, 50});
    struct Case {
        Vector2 direction;
        Vector3 expected;
    };
    const std::vector<Case> cases = {
        {{1, 0}, {50, 0, 0}},   {{1, 1}, {50, 25, 0}}, {{2, 1}, {50, 12.5f, 0}},
        {{0, -3}, {0, -25, 0}}, {{0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        const auto point = SpriteRendererSelectable::GetPointOnRectEdge(rect, c.direction);
        EXPECT_EQ(point, c.expected) << c.direction.x << "," << c.direction.y;
    }
    EXPECT_EQ(SpriteRendererSelectable::GetPointOnRectEdge(nullptr, {1, 0}), Vector3());
}

} // namespace

// Pressing a SpriteRendererButton leaves the event system's selection empty, unlike SpriteButton,
// which is selected by a press. The 40 steps after the release give the fade back to the normal
// colour time to finish.
TEST_F(SpriteRendererSelectableTest, APressDoesNotSelectSoAReleasedButtonLooksNormal) {
    input->Press(0, Screen({0, 0}));
    input->Step(40);
    EXPECT_EQ(eventSystem->CurrentSelectedGameObject(), nullptr);
    input->Release(0);
    input->Step(40);
    // The lifted pointer has left; a selected button would stay in its selected look.
    EXPECT_EQ(button->CurrentSelectionState(), Platform::Ui::SelectionState::Normal);
    EXPECT_EQ(renderer->Color, button->Colors().NormalColor);
}

TEST_F(SpriteRendererSelectableTest, ALookChangedWhileSwitchedOffShowsAtOnce) {
    button->SetInteractable(false);
    input->Step(40);
    EXPECT_EQ(renderer->Color, button->Colors().DisabledColor);

    auto colors = button->Colors();
    colors.DisabledColor = {1.f, 0.f, 0.f, 1.f};
    // The state stays disabled and no later change would bring the new red to the renderer, so
    // SetColors itself must apply the current state's colour again.
    button->SetColors(colors);
    input->Step(40);
    EXPECT_EQ(renderer->Color, (Color{1.f, 0.f, 0.f, 1.f}));
}
