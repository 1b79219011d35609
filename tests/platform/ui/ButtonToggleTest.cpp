/*
 * Drives buttons and toggles with simulated pointer input and checks the state, the colour and the
 * events that result. Each fixture builds its controls on one canvas and keeps its subscriptions
 * as members, so clicks and value changes gather in fields the tests can read. Input is queued by
 * Press, MoveTo or Release and handled in the next Step, while the results of Click can be checked
 * right after the call. A toggle group adds a rule across toggles: one of them stays on unless
 * switching off is allowed.
 */
#include "platform/engine/CanvasGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "tests/platform/ui/UiFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace Platform::Engine;
using namespace Platform::Ui;
using Platform::Render::Image;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ButtonTest : public Platform::Testing::UiTest {
protected:
    // The box is made inside the canvas, so canvas must stay declared before object: members are
    // initialised in order of declaration.
    ButtonTest() : canvas(MakeCanvas("canvas")), object(MakeBox(canvas, "button", {100, 100, 200, 100})) {
        button = &object.AddComponent<Button>();
        ColorBlock colors;
        colors.NormalColor = {1, 1, 1, 1};
        colors.HighlightedColor = {0.9f, 0.9f, 0.9f, 1};
        colors.PressedColor = {0.5f, 0.5f, 0.5f, 1};
        colors.SelectedColor = {0.8f, 0.8f, 1, 1};
        colors.DisabledColor = {0.3f, 0.3f, 0.3f, 0.5f};
        // Without a fade the image has its new colour at once, so tests can compare exact colours
        // straight after a change.
        colors.FadeDuration = 0.f;
        button->SetColors(colors);
        image = object.GetComponent<Image>();
        subscription = button->OnClick.Subscribe([this] { ++clicks; });
    }

    GameObject& canvas;
    GameObject& object;
    Button* button = nullptr;
    Image* image = nullptr;
    int clicks = 0;
    // Declared last and so destroyed first, before the counter its handler writes to.
    Platform::Core::Subscription subscription;
};

TEST_F(ButtonTest, TheTargetGraphicShowsEachStateOfAMouseClick) {
    // Keeps the pointer over the button after the release. The state is then Selected and not
    // Highlighted, so selection wins over hovering.
    input->HoverAfterRelease = true;
    const auto expect = [this](SelectionState state, Color color) {
        EXPECT_EQ(button->CurrentSelectionState(), state);
        EXPECT_EQ(image->Color, color);
    };
    expect(SelectionState::Normal, button->Colors().NormalColor);

    input->MoveTo(0, {150, 150});
    Step();
    expect(SelectionState::Highlighted, button->Colors().HighlightedColor);
    input->Press(0, {150, 150});
    Step();
    expect(SelectionState::Pressed, button->Colors().PressedColor);
    input->Release(0);
    Step();
    EXPECT_EQ(clicks, 1);
    expect(SelectionState::Selected, button->Colors().SelectedColor);
    EXPECT_EQ(eventSystem->CurrentSelectedGameObject(), &object);

    // Outside the button, which spans 100 to 300 in x and 100 to 200 in y.
    input->Click({800, 800});
    expect(SelectionState::Normal, button->Colors().NormalColor);
    EXPECT_EQ(eventSystem->CurrentSelectedGameObject(), nullptr) << "a press elsewhere ends the selection";

    // The button's own switch shows without a Step.
    button->SetInteractable(false);
    expect(SelectionState::Disabled, button->Colors().DisabledColor);
    input->Click({150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, AColourChangeFadesOverTheFadeDuration) {
    auto colors = button->Colors();
    colors.FadeDuration = 0.1f;
    button->SetColors(colors);
    input->HoverAfterRelease = true;

    input->Press(0, {150, 150});
    Step();
    // One frame into a fade of 6 frames, so red lies strictly between 1 (normal) and 0.5
    // (pressed). Six more frames take it past the end.
    const Color halfway = image->Color;
    EXPECT_GT(halfway.r, colors.PressedColor.r);
    EXPECT_LT(halfway.r, colors.NormalColor.r);
    StepFrames(6);
    EXPECT_EQ(image->Color, colors.PressedColor);
}

TEST_F(ButtonTest, AGroupThatRefusesInteractionDisablesTheButton) {
    auto& group = canvas.AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    // A change of the group is checked after a frame, unlike a change of the button's own switch.
    Step();
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Disabled);
    EXPECT_EQ(image->Color, button->Colors().DisabledColor);

    input->Click({150, 150});
    EXPECT_EQ(clicks, 0);

    group.SetInteractable(true);
    input->Click({150, 150});
    EXPECT_EQ(clicks, 1);
    button->Press();
    EXPECT_EQ(clicks, 2) << "Press clicks from code";
}

class ToggleTest : public Platform::Testing::UiTest {
protected:
    ToggleTest() : canvas(MakeCanvas("canvas")) {}

    // Gives each toggle a box of its own at x and a check mark as a child. The handler copies the
    // name, since the reference may not outlive this call.
    Toggle& MakeToggle(const std::string& name, float x) {
        auto& object = MakeBox(canvas, name, {x, 100, 100, 100});
        auto& check = MakeBox(object, name + "Check", {10, 10, 80, 80});
        auto& toggle = object.AddComponent<Toggle>();
        toggle.SetGraphic(check.GetComponent<Image>());
        toggles.push_back(toggle.OnValueChanged.Subscribe(
            [this, name](bool isOn) { changes.push_back(name + (isOn ? ":on" : ":off")); }));
        return toggle;
    }

    GameObject& canvas;
    std::vector<std::string> changes;
    // Holds the subscriptions to the toggles' changes, not the toggles themselves.
    std::vector<Platform::Core::Subscription> toggles;
};

TEST_F(ToggleTest, AClickFlipsTheValueAndTheCheckMarkFollows) {
    auto& toggle = MakeToggle("sound", 100);
    auto* check = toggle.GetGraphic();
    EXPECT_FALSE(check->IsEnabled());

    input->Click({150, 150});
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(check->IsEnabled());
    input->Click({150, 150});
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FALSE(check->IsEnabled());
    EXPECT_THAT(changes, ElementsAre("sound:on", "sound:off"));

    changes.clear();
    // The toggle is already off, so setting it off again is no change and raises nothing. The next
    // call does change the value, silently, and the check mark still follows.
    toggle.SetIsOn(false);
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_THAT(changes, IsEmpty());
    EXPECT_TRUE(check->IsEnabled());
}

TEST_F(ToggleTest, AGroupKeepsOneToggleOnUnlessItAllowsSwitchingOff) {
    auto& group = canvas.AddComponent<ToggleGroup>();
    auto& home = MakeToggle("home", 100);
    auto& map = MakeToggle("map", 300);
    home.SetGroup(&group);
    map.SetGroup(&group);
    // The group turns its first toggle on during this frame, and the changes from that are cleared
    // before the clicks.
    Step();
    EXPECT_TRUE(home.IsOn()) << "the group starts with its first toggle on";
    changes.clear();

    input->Click({350, 150});
    // The old toggle goes off before the new one comes on, so a listener does not see two on at
    // once.
    EXPECT_THAT(changes, ElementsAre("home:off", "map:on"));
    input->Click({350, 150});
    EXPECT_TRUE(map.IsOn()) << "the last toggle on stays on";
    EXPECT_THAT(group.ActiveToggles(), ElementsAre(&map));

    // The same click that was refused above now turns the last toggle off and leaves the group
    // with none on.
    group.AllowSwitchOff = true;
    input->Click({350, 150});
    EXPECT_FALSE(map.IsOn());
    EXPECT_FALSE(group.AnyTogglesOn());
}

} // namespace
